#include "engine/core/Scheduler.h"

#include <algorithm>

namespace engine {

void Scheduler::scheduleUpdate(Node* target) {
    for (UpdateEntry& e : updates_) {
        if (e.target == target && !e.removed && e.alive.lock().get() == target) {
            return;
        }
    }
    updates_.push_back({target, target->weak_from_this()});
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (UpdateEntry& e : updates_) {
        if (e.target == target) {
            e.removed = true;
        }
    }
}

void Scheduler::scheduleOnce(Node* target, std::string key, float delay,
                             std::function<void(float)> step) {
    if (isScheduled(target, key)) {
        return;  // pending: same time, one call
    }
    Step s{target, target->weak_from_this(), std::move(key), std::max(0.0f, delay),
           0,      std::move(step)};
    s.fresh = updating_;  // scheduled by this frame's work: it starts counting next frame
    steps_.push_back(std::move(s));
}

void Scheduler::unschedule(Node* target, std::string_view key) {
    for (Step& s : steps_) {
        if (s.target == target && s.key == key) {
            s.removed = true;
        }
    }
}

bool Scheduler::isScheduled(const Node* target, std::string_view key) const {
    return std::any_of(steps_.begin(), steps_.end(), [&](const Step& s) {
        return !s.removed && s.target == target && s.key == key && !s.alive.expired();
    });
}

void Scheduler::unscheduleAll(Node* target) {
    unscheduleUpdate(target);
    for (Step& s : steps_) {
        if (s.target == target) {
            s.removed = true;
        }
    }
    paused_.erase(target);
}

void Scheduler::pauseTarget(Node* target) {
    paused_.insert(target);
}

void Scheduler::resumeTarget(Node* target) {
    paused_.erase(target);
}

bool Scheduler::isTargetPaused(const Node* target) const {
    return !paused_.empty() && paused_.count(target) != 0;
}

void Scheduler::clear() {
    updates_.clear();
    steps_.clear();
    paused_.clear();
}

void Scheduler::update(float dt) {
    updating_ = true;
    // Per-frame updates, in the order they were asked for. Entries added now start next frame.
    const size_t updateCount = updates_.size();
    for (size_t i = 0; i < updateCount; ++i) {
        if (updates_[i].removed || isTargetPaused(updates_[i].target)) {
            continue;
        }
        const NodePtr hold = updates_[i].alive.lock();
        if (!hold) {
            updates_[i].removed = true;
            continue;
        }
        hold->update(dt);
    }
    std::erase_if(updates_, [](const UpdateEntry& e) { return e.removed || e.alive.expired(); });

    // One-shot steps that have come due, in the order they were scheduled. Steps scheduled
    // during this frame (by an update or by another step) start counting next frame.
    const size_t stepCount = steps_.size();
    for (size_t i = 0; i < stepCount; ++i) {
        if (steps_[i].removed || steps_[i].fresh || isTargetPaused(steps_[i].target)) {
            continue;
        }
        steps_[i].elapsed += dt;
        if (steps_[i].elapsed + 1e-6 < steps_[i].delay) {
            continue;
        }
        const NodePtr hold = steps_[i].alive.lock();
        steps_[i].removed = true;  // before the call: the step may schedule itself again
        if (!hold) {
            continue;
        }
        const auto fn = std::move(steps_[i].fn);
        const auto elapsed = static_cast<float>(steps_[i].elapsed);
        fn(elapsed);
    }
    std::erase_if(steps_, [](const Step& s) { return s.removed || s.alive.expired(); });
    for (Step& s : steps_) {
        s.fresh = false;
    }
    updating_ = false;
}

}  // namespace engine
