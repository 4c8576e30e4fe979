#pragma once
// Owner of every menu, pop-up and the HUD. It is never shown itself: every node it makes goes
// onto the host layer (or one of its containers) and is found again by name. The state flags
// are plain booleans shared with the game layer, which reads them on its next frame or touch.
//
// Sections: construction | splash screen | state shared with the game layer

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Node.h"

class Hero;

class UIManager {
public:
    UIManager(engine::Node* hostLayer, std::vector<std::shared_ptr<Hero>>& heroes);

    // ===== splash screen =====
    void initSplashScreen();
    // Takes the three splash nodes off the host layer (their animation stops with them).
    void removeSplashScreen();

    // ===== state shared with the game layer =====
    bool menuInputEnabled = false;
    bool gameTouchEnabled = true;
    bool inGame = false;
    bool mainMenuShown = false;
    bool mainMenuSettled = false;
    bool pauseOpen = false;
    bool pauseToMenuRequested = false;
    bool skinMenuOpen = false;
    bool adWindowCloseRequested = false;
    bool afterDeathOpen = false;

    int pendingMission = -1;
    int differenceSwipe = 0;
    int adRewardKind = 0;
    std::vector<std::string> newAccessories, newHands, newHeads, newPants, newTshirts;

private:
    engine::Node* hostLayer;
    std::vector<std::shared_ptr<Hero>>& heroes;
    engine::Vec2 visibleOrigin;
    engine::Size visibleSize;
};
