#pragma once
// The pause panel of a run (resume, leave the run, the music and sound switches shared with the
// main menu's settings panel) and the quit notice the back key shows in the main menu.
//
// While the panel shows the engine is paused: rocks, timers and animations stand still, and
// touches still reach the panel. Leaving the run only raises pauseToMenuRequested; the game
// layer ends the run on its next frame.

#include "engine/core/Node.h"
#include "engine/widgets/Menu.h"

class UIManager;

class PauseMenu {
public:
    explicit PauseMenu(UIManager& manager) : ui(manager) {}

    void build();
    void initQuitPopUp();

    // Pauses the run and shows the panel (after the tutorial): the pause button's action
    // (menuPauseCallback, which asks the input gate first) and the back key in play.
    void open();
    void menuPauseCallback(engine::Node* sender);
    // Resumes the engine and slides the panel out to the right.
    void close();
    // Resume, and leave the run; both ask the input gate first.
    void pausePlayCallback(engine::Node* sender);
    void pauseMenuCallback(engine::Node* sender);
    bool isAtRest() const;

    // The panel's items (null until built).
    engine::Ptr<engine::Menu> pauseMenu;
    // The quit notice the back key shows on the main menu (null until built).
    engine::Node* quitNotice() const { return quitPopUp; }

    // Sets the "on"/"off" pairs of a container from the stored music and sound settings.
    static void showStoredSwitches(engine::Menu* menu);

private:
    UIManager& ui;
    engine::Node* substrate = nullptr;
    engine::Node* quitPopUp = nullptr;
};
