#pragma once
// A monkey: random fingers and keys for the real game, from a seed of its own, so that one
// seed is one sequence of events. It taps anywhere, taps what is on screen (menu items, heroes,
// pop-ups), drags, swipes, puts two or three fingers down at once, holds a finger long, lifts
// fingers in any order or has them cancelled, presses the back key, sends the game to the
// background and back, and answers rewarded videos late, twice or never.
//
// Sections: events | choosing | fingers | seeing

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace monkey {

// ===== events =====

// One thing the platform delivers, at a frame counted from the monkey's start.
struct Action {
    enum class Kind { Down, Move, Up, Cancel, Back, Background, Foreground, VideoOutcome };
    long frame = 0;
    Kind kind = Kind::Down;
    int finger = 0;
    engine::Vec2 at;
    bool flag = false;  // VideoOutcome: watched
};

std::string describe(const Action& action);

// What the monkey needs from the world it plays in.
struct World {
    std::function<void(const Action&)> deliver;
    // Centres of what can be tapped now (visible nodes with a size, inside the visible area).
    std::function<std::vector<engine::Vec2>()> targets;
    engine::Rect visible;  // the visible area, design points
};

class Monkey {
public:
    Monkey(uint64_t seed, World world);

    // Delivers what is due at `frame`; plans the next event when nothing is pending. Answers
    // how many events (taps, drags, keys...) have been started so far.
    long step(long frame);
    long events() const { return events_; }
    // The last actions delivered, newest last: what a failure report shows.
    const std::deque<Action>& recent() const { return recent_; }
    // Fingers still down (to lift them at the end).
    void liftAll(long frame);

private:
    // ===== choosing =====
    void plan(long frame);
    void tapAnywhere(long frame);
    void tapTarget(long frame);
    void drag(long frame, bool swipe);
    void severalFingers(long frame);
    void longHold(long frame);
    void backKey(long frame);
    void backgroundAndBack(long frame);
    void videoOutcome(long frame);

    // ===== fingers =====
    void push(Action action);
    int freeFinger();
    engine::Vec2 anywhere();
    engine::Vec2 jitter(engine::Vec2 at, float by);

    uint64_t next();
    float uniform();
    int range(int lo, int hi);  // inclusive

    uint64_t state_;
    World world_;
    std::vector<Action> pending_;  // sorted by frame
    std::deque<Action> recent_;
    std::vector<int> down_;  // fingers down, as the platform would know them
    long events_ = 0;
    long idleUntil_ = 0;
};

}  // namespace monkey
