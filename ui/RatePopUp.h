#pragma once
// The rate pop-up: a small window that grows in at the end of a run and asks the player to
// rate the game, with the answers rate, later and never. Each answer is reported and shrinks
// the window away; "never" is stored so that the player is not asked again. A touch that ends
// off the button it began on gives no answer; while it asks it is modal: a touch anywhere on
// the screen reaches nothing behind it, and the back key answers "later".

#include <string>

#include "engine/core/EventDispatcher.h"
#include "engine/core/Node.h"

class UIManager;

class RatePopUp {
public:
    explicit RatePopUp(UIManager& manager) : ui(manager) {}

    void build();
    void open();
    // The answer of that name ("rate", "later" or "never"); anything else gives none.
    void answer(const std::string& name);

    // Between an opening and the answer.
    bool isOpen() const { return open_; }
    // Grown in and not yet answered.
    bool isAtRest() const;

private:
    UIManager& ui;
    engine::Node* window = nullptr;
    bool open_ = false;
    float span = 0;  // the window's width with its answers, in its own points
};
