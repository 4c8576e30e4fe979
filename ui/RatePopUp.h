#pragma once
// The rate pop-up: a small window that grows in at the end of a run and asks the player to
// rate the game, with the answers rate, later and never. Each answer is reported and shrinks
// the window away; "never" and "rate" are stored so that the player is not asked again. A touch
// that ends off the button it began on gives no answer; while it asks, a touch elsewhere on the
// window reaches nothing behind it.

#include "engine/core/EventDispatcher.h"
#include "engine/core/Node.h"

class UIManager;

class RatePopUp {
public:
    explicit RatePopUp(UIManager& manager) : ui(manager) {}

    void build();
    void open();
    void answer(engine::Node* sender, engine::TouchPhase phase);

    // Between an opening and the answer.
    bool isOpen() const { return open_; }

private:
    UIManager& ui;
    engine::Node* window = nullptr;
    bool open_ = false;
};
