#pragma once
// The in-game HUD: the cloud banner, the lives panel with its three hearts, the score panel
// with the super-power bar, and the moves that bring them (with the main menu's pause button,
// grass and score digits) into view for a run and take them out again. Between runs it keeps
// the main menu's mission tape and coin counter up to date.
//
// The nodes live on the host layer and are owned by the scene graph; the HUD keeps plain
// pointers to the ones it built (they live as long as the layer) and finds the main menu's
// nodes by name each time, so a menu that is not built yet is simply skipped.

#include <string>
#include <vector>

#include "engine/core/Node.h"

class UIManager;

class Hud {
public:
    // Scoring hits that fill the bar; the super power is ready when the charge reaches it.
    static constexpr int kBoosterFull = 10;

    explicit Hud(UIManager& manager) : ui(manager) {}

    // The pictures it reads by file name when it is built.
    static std::vector<std::string> pictureFiles();
    void build();
    void open();
    void close();

    // The score digits.
    void setScore(int score);
    // The bar for a charge of `charge` scoring hits (0 empties it and clears the ready state;
    // the full charge makes it ready; more leaves it as it is).
    void showCharge(int charge);
    void takeLive(int lives);
    void setCoins(int coins);
    void setMission(int result, float counter, int count);
    void changeMission();
    void shakeMissions();
    // The super power is spent: the bar empties over three seconds.
    void boosterFadeOut();
    // The tutorial fills the bar at once.
    void tutorialStep8();
    void flashAllScreen(float t);
    // The charge the bar shows.
    int getBoosterCount() const { return boosterCount; }

private:
    void buildBoosterBar(engine::Node& score);
    void buildFlash(engine::Node& score);
    // The bar's states: empty and calm, and full with the icon wiggling.
    void resetBooster();
    void showReady();
    void placeBar(float x);
    void showCurrentHeroSuperPower();
    engine::Node* findPauseButton() const;

    UIManager& ui;
    // The charge shown (the game's powers count it; an opening of the HUD shows it empty).
    int boosterCount = 0;
    // The bar shows "ready" (the icon wiggles); entered once per filling.
    bool ready = false;
    // The HUD is in view (between an open and the next close).
    bool shown = false;
    float barWidth = 0;

    engine::Node* clouds = nullptr;
    engine::Node* substrateLifes = nullptr;
    engine::Node* substrateScore = nullptr;
    engine::Node* hearts[3] = {nullptr, nullptr, nullptr};
    engine::Node* barYellow = nullptr;
    engine::Node* lightning = nullptr;
    engine::Node* barFull = nullptr;
    engine::Node* flash = nullptr;

    // Values out of range are shown as the nearest safe state; each kind is logged once.
    bool scoreRangeLogged = false;
    bool livesRangeLogged = false;
    bool coinsRangeLogged = false;
    bool missionCountLogged = false;
};
