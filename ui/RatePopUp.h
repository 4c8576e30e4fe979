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
    // A touch on an answer's button; it answers when the touch ends on it and the input gate
    // is open.
    void rateCallback(engine::Node* sender, engine::TouchPhase phase);
    // The back key on the pop-up: the answer "later", through the input gate.
    void rateLater();

    // Between an opening and the answer.
    bool isOpen() const { return open_; }
    // Grown in and not yet answered.
    bool isAtRest() const;

private:
    // The answer of that name ("rate", "later" or "never"); anything else gives none.
    void answer(const std::string& name);

    UIManager& ui;
    engine::Node* window = nullptr;
    bool open_ = false;
    float span = 0;  // the window's width with its answers, in its own points
};
