#pragma once
// The after-death menu: the result ribbon with the run's score and the best score (or the
// new-record line), and the next, share and leaderboard buttons. Built once off screen, placed
// on screen at once when a run ends and slid away when the player leaves it. Share captures the
// screen without the buttons and hands the band between the ribbon's top and the hero's feet to
// the share sheet.
//
// The nodes live on the host layer and are owned by the scene graph; this object keeps plain
// pointers to them (they live as long as the layer).

#include <string>

#include "engine/core/Node.h"
#include "engine/widgets/Menu.h"

class UIManager;

namespace engine {
class Label;
}

class AfterDeathMenu {
public:
    // The file the screen capture writes in the writable directory.
    static constexpr const char* kCaptureFile = "testRendererScreen.png";

    explicit AfterDeathMenu(UIManager& manager) : ui(manager) {}

    // Both steps: the ribbon, then the buttons.
    void build();
    void buildRibbon();
    void buildButtons();
    void open(int score);
    void close();
    // Next and share; both ask the input gate first.
    void afterDeathNextCallback(engine::Node* sender);
    void afterDeathShareCallback(engine::Node* sender);
    bool isAtRest() const;
    void capture();
    void afterCaptured(bool success, const std::string& path);

    // The menu's buttons (null until built).
    engine::Ptr<engine::Menu> afterDeathMenu;

private:
    void showResult(int score);
    void closeUpLineUp();
    void setButtonsOpacity(uint8_t opacity);
    void showShareNotice();
    void hideShareNotice();

    UIManager& ui;
    engine::Node* tape = nullptr;
    engine::Label* scoreLabel = nullptr;
    engine::Label* bestLabel = nullptr;
    engine::Node* nextItem = nullptr;
    engine::Node* shareItem = nullptr;
    engine::Node* raitingsItem = nullptr;
    engine::Label* shareNotice = nullptr;
    bool bestScoreLogged = false;
};
