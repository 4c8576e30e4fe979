#pragma once
// The line on the main menu that tells the player their progress is not being saved (another
// copy of the game holds the save, the folder cannot be written, the disk is full or failing).
// It follows the save's state each frame and shows only while the main menu is on screen.

#include "engine/core/Node.h"
#include "engine/core/Services.h"

class UIManager;

namespace engine {
class Label;
}

class SaveNotice final : public engine::Node {
public:
    // Adds the notice ("saveNotice") to the UI manager's host layer, `above` design points over
    // the bottom of the visible area.
    static void addTo(UIManager& ui, float above);

    explicit SaveNotice(UIManager& ui) : ui_(ui) {}
    void update(float dt) override;

    // The language key of the notice for a save state; empty while saving.
    static const char* textKey(engine::SaveState state);

private:
    void show(engine::SaveState state);

    UIManager& ui_;
    engine::Label* text_ = nullptr;
    engine::SaveState shownState_ = engine::SaveState::Saving;
};
