/*
 * Turns a seed into a stream of touches, key presses and app events. When the queue is empty and
 * the pause is over, step() has plan() roll for one gesture, and that gesture queues its actions
 * for this frame and later ones. step() then hands those that are due to world_.deliver, keeping
 * down_ and recent_ up to date. The dice all come from the single state behind next(), so one draw
 * added, removed or moved changes everything after it. Callers pass frame numbers that don't go
 * backwards.
 */
#include "Monkey.h"

#include <algorithm>
#include <cstdio>

using engine::Vec2;

namespace monkey {

namespace {

constexpr int kFingers = 5;
constexpr size_t kRecent = 40;

const char* kindName(Action::Kind kind) {
    switch (kind) {
        case Action::Kind::Down:
            return "down";
        case Action::Kind::Move:
            return "move";
        case Action::Kind::Up:
            return "up";
        case Action::Kind::Cancel:
            return "cancel";
        case Action::Kind::Back:
            return "back";
        case Action::Kind::Background:
            return "background";
        case Action::Kind::Foreground:
            return "foreground";
        case Action::Kind::VideoOutcome:
            return "video";
    }
    return "?";
}

}  // namespace

std::string describe(const Action& action) {
    // snprintf cuts a longer text to fit and still ends it with a zero. Positions are rounded to
    // whole points, as in "frame 12 down 0 768 1024".
    char text[96];
    switch (action.kind) {
        case Action::Kind::Down:
        case Action::Kind::Move:
        case Action::Kind::Up:
        case Action::Kind::Cancel:
            std::snprintf(text, sizeof text, "frame %ld %s %d %.0f %.0f", action.frame,
                          kindName(action.kind), action.finger, static_cast<double>(action.at.x),
                          static_cast<double>(action.at.y));
            break;
        case Action::Kind::VideoOutcome:
            std::snprintf(text, sizeof text, "frame %ld video %s", action.frame,
                          action.flag ? "watched" : "closed");
            break;
        default:
            std::snprintf(text, sizeof text, "frame %ld %s", action.frame, kindName(action.kind));
    }
    return text;
}

Monkey::Monkey(uint64_t seed, World world)
    : state_(seed * 0x9E3779B97F4A7C15ull + 1), world_(std::move(world)) {}

long Monkey::step(long frame) {
    // A gesture is planned only once the one before has been delivered in full, so a long hold
    // keeps the other gestures waiting. A roll that only idles counts as an event too.
    if (pending_.empty() && frame >= idleUntil_) {
        plan(frame);
        ++events_;
    }
    while (!pending_.empty() && pending_.front().frame <= frame) {
        // Copied, since the erase below would leave a reference to the front pointing at another
        // action.
        const Action action = pending_.front();
        pending_.erase(pending_.begin());
        if (action.kind == Action::Kind::Down) {
            down_.push_back(action.finger);
        } else if (action.kind == Action::Kind::Up || action.kind == Action::Kind::Cancel) {
            // Removes each entry with this id, so one lift is enough for a finger listed twice,
            // and a lift of a finger that isn't listed changes nothing.
            std::erase(down_, action.finger);
        }
        // Recorded before delivery, so the action is already in the history when the world reacts
        // to it.
        recent_.push_back(action);
        if (recent_.size() > kRecent) {
            recent_.pop_front();
        }
        world_.deliver(action);
    }
    return events_;
}

void Monkey::liftAll(long frame) {
    // Dropped first, otherwise a finger lifted here would get its own planned Up again on a later
    // step.
    pending_.clear();
    for (const int finger : std::vector<int>(down_)) {
        Action up{frame, Action::Kind::Up, finger, anywhere()};
        push(up);
    }
    step(frame);
}

// ===== choosing =====

void Monkey::plan(long frame) {
    // The limits below are running totals out of 100: under 28 is 28% taps on a target, 28 to 49
    // is 22% taps anywhere, and 92 to 99 leaves 8% for just watching.
    const int roll = range(0, 99);
    if (roll < 28) {
        tapTarget(frame);
    } else if (roll < 50) {
        tapAnywhere(frame);
    } else if (roll < 58) {
        drag(frame, false);
    } else if (roll < 66) {
        drag(frame, true);
    } else if (roll < 76) {
        severalFingers(frame);
    } else if (roll < 80) {
        longHold(frame);
    } else if (roll < 86) {
        backKey(frame);
    } else if (roll < 89) {
        backgroundAndBack(frame);
    } else if (roll < 92) {
        videoOutcome(frame);
    } else {
        idleUntil_ = frame + range(10, 150);  // a player who just watches
    }
    // Most players leave a moment between two things they do; some hammer.
    idleUntil_ = std::max(idleUntil_, frame + (range(0, 3) == 0 ? 0 : range(1, 30)));
}

void Monkey::tapAnywhere(long frame) {
    const Vec2 at = anywhere();
    push({frame, Action::Kind::Down, 0, at});
    push({frame + range(0, 8), Action::Kind::Up, 0, jitter(at, 6)});
}

void Monkey::tapTarget(long frame) {
    // An empty std::function throws when called, so a world without targets gives an empty list
    // and the tap goes anywhere.
    const std::vector<Vec2> targets = world_.targets ? world_.targets() : std::vector<Vec2>{};
    if (targets.empty()) {
        tapAnywhere(frame);
        return;
    }
    const Vec2 at =
        jitter(targets[static_cast<size_t>(range(0, static_cast<int>(targets.size()) - 1))], 10);
    const int finger = range(0, 1);
    push({frame, Action::Kind::Down, finger, at});
    push({frame + range(0, 10), Action::Kind::Up, finger, jitter(at, 4)});
}

void Monkey::drag(long frame, bool swipe) {
    const Vec2 from = range(0, 1)
                          ? anywhere()
                          : jitter({world_.visible.getMidX(),
                                    world_.visible.getMinY() + world_.visible.size.height * 0.35f},
                                   300);
    const Vec2 to =
        swipe ? Vec2{from.x + (range(0, 1) ? 1 : -1) * uniform() * world_.visible.size.width,
                     from.y + (uniform() - 0.5f) * 200}
              : anywhere();
    // One Move is sent per frame. With 4 steps t is 0.25, 0.5, 0.75 and 1, so the last Move
    // already lands on `to`, where the finger is then lifted.
    const int steps = swipe ? range(2, 8) : range(5, 40);
    const int finger = range(0, 1);
    push({frame, Action::Kind::Down, finger, from});
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        push({frame + i, Action::Kind::Move, finger, from + (to - from) * t});
    }
    const bool cancelled = range(0, 19) == 0;
    push({frame + steps + range(0, 3), cancelled ? Action::Kind::Cancel : Action::Kind::Up, finger,
          to});
}

void Monkey::severalFingers(long frame) {
    const int count = range(2, 3);
    std::vector<int> fingers;
    std::vector<Vec2> at;
    long last = frame;
    for (int i = 0; i < count; ++i) {
        const int finger = freeFinger();
        // down_ changes only on delivery, so a finger chosen a moment ago in this gesture still
        // looks free to freeFinger(). The local list catches that, and the gesture goes on with
        // fewer fingers.
        if (finger < 0 || std::find(fingers.begin(), fingers.end(), finger) != fingers.end()) {
            break;
        }
        fingers.push_back(finger);
        // Often one finger on each half, as a player releasing the super power does.
        Vec2 p = anywhere();
        if (i < 2 && range(0, 1)) {
            p.x = world_.visible.getMinX() + world_.visible.size.width * (i == 0 ? 0.25f : 0.75f) +
                  (uniform() - 0.5f) * 200;
        }
        at.push_back(p);
        last = frame + range(0, 6) * i;
        push({last, Action::Kind::Down, finger, p});
    }
    const int moves = range(0, 6);
    for (int m = 1; m <= moves; ++m) {
        const size_t i = static_cast<size_t>(range(0, static_cast<int>(fingers.size()) - 1));
        // The new place is kept, so moves add up and the finger lifts where it last was.
        at[i] = jitter(at[i], 60);
        push({last + m, Action::Kind::Move, fingers[i], at[i]});
    }
    // Lifted in any order, now and then taken away by the system.
    std::vector<size_t> order(fingers.size());
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    // A Fisher-Yates shuffle on the monkey's own dice: std::shuffle may give another order with
    // another standard library.
    for (size_t i = order.size(); i > 1; --i) {
        std::swap(order[i - 1], order[static_cast<size_t>(range(0, static_cast<int>(i) - 1))]);
    }
    long when = last + moves + range(0, 20);
    for (const size_t i : order) {
        const bool cancelled = range(0, 9) == 0;
        push({when, cancelled ? Action::Kind::Cancel : Action::Kind::Up, fingers[i], at[i]});
        when += range(0, 10);
    }
}

void Monkey::longHold(long frame) {
    const Vec2 at = anywhere();
    const int finger = range(0, 2);
    push({frame, Action::Kind::Down, finger, at});
    push({frame + range(60, 300), Action::Kind::Up, finger, jitter(at, 3)});
}

void Monkey::backKey(long frame) {
    push({frame, Action::Kind::Back, 0, {}});
    if (range(0, 2) == 0) {
        push({frame + range(0, 40), Action::Kind::Back, 0, {}});  // double press, as to quit
    }
}

void Monkey::backgroundAndBack(long frame) {
    push({frame, Action::Kind::Background, 0, {}});
    push({frame + range(1, 60), Action::Kind::Foreground, 0, {}});
}

void Monkey::videoOutcome(long frame) {
    // Half are watched, half closed. Nothing here asks whether a video is open, so the answer can
    // come unasked.
    push({frame, Action::Kind::VideoOutcome, 0, {}, range(0, 1) == 1});
}

// ===== fingers =====

void Monkey::push(Action action) {
    // upper_bound puts an action behind those of the same frame. A tap with Down and Up both at
    // frame 10 relies on this to keep its Down first.
    const auto at = std::upper_bound(pending_.begin(), pending_.end(), action.frame,
                                     [](long f, const Action& a) { return f < a.frame; });
    pending_.insert(at, action);
}

int Monkey::freeFinger() {
    // Random tries can miss a free finger: with four of five down, ten draws all fail about one
    // time in ten. Callers must handle -1.
    for (int tries = 0; tries < kFingers * 2; ++tries) {
        const int finger = range(0, kFingers - 1);
        if (std::find(down_.begin(), down_.end(), finger) == down_.end()) {
            return finger;
        }
    }
    return -1;
}

Vec2 Monkey::anywhere() {
    const engine::Rect& v = world_.visible;
    // Now and then just outside the visible area, where a finger on a bezel lands.
    const float margin = range(0, 19) == 0 ? 40.0f : 0.0f;
    return {v.getMinX() - margin + uniform() * (v.size.width + 2 * margin),
            v.getMinY() - margin + uniform() * (v.size.height + 2 * margin)};
}

Vec2 Monkey::jitter(Vec2 at, float by) {
    return {at.x + (uniform() * 2 - 1) * by, at.y + (uniform() * 2 - 1) * by};
}

uint64_t Monkey::next() {
    // splitmix64: small, fast and the same on every machine.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float Monkey::uniform() {
    // The top 24 bits fit a float exactly, so the result runs from 0 to just below 1. More bits
    // could round up to 1.
    return static_cast<float>(next() >> 40) / static_cast<float>(1ull << 24);
}

int Monkey::range(int lo, int hi) {
    // range(0, 3) takes the remainder by 4 and gives 0 to 3. hi must not be below lo: range(0, -1)
    // would divide by 0.
    return lo + static_cast<int>(next() % static_cast<uint64_t>(hi - lo + 1));
}

}  // namespace monkey
