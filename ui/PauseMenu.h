#pragma once
// The pause panel of a run (resume, leave the run, the music and sound switches shared with the
// main menu's settings panel) and the quit notice the back key shows in the main menu.
//
// While the panel shows the engine is paused: rocks, timers and animations stand still, and
// touches still reach the panel. Leaving the run only raises pauseToMenuRequested; the game
// layer ends the run on its next frame.

#include "engine/core/Node.h"

class UIManager;

namespace engine {
class Menu;
}

class PauseMenu {
public:
    explicit PauseMenu(UIManager& manager) : ui(manager) {}

    void build();
    void buildQuitNotice();

    // The pause button and the back key in play (after the tutorial).
    void open();
    // Resumes the engine and slides the panel out to the right.
    void close();
    void resume(engine::Node* sender);
    void leave(engine::Node* sender);
    bool isAtRest() const;

    // Sets the "on"/"off" pairs of a container from the stored music and sound settings.
    static void showStoredSwitches(engine::Menu* menu);

private:
    UIManager& ui;
    engine::Node* substrate = nullptr;
};
