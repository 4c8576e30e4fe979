#pragma once
// Per-frame updates and one-shot steps. One frame: every scheduled update in the order the
// targets asked for it, then every one-shot step that has come due, in the order scheduled.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/core/Node.h"

namespace engine {

class Scheduler {
public:
    void scheduleUpdate(Node* target);
    void unscheduleUpdate(Node* target);

    // If (target, key) is already pending nothing changes.
    void scheduleOnce(Node* target, std::string key, float delay, std::function<void(float)> step);
    void unschedule(Node* target, std::string_view key);
    bool isScheduled(const Node* target, std::string_view key) const;
    void unscheduleAll(Node* target);  // updates and steps of the target

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void clear();
    void update(float dt);

private:
    struct UpdateEntry {
        Node* target;
        WeakPtr<Node> alive;
        bool removed = false;
    };
    struct Step {
        Node* target;
        WeakPtr<Node> alive;
        std::string key;
        double delay;
        double elapsed = 0;
        std::function<void(float)> fn;
        bool removed = false;
        bool fresh = false;  // scheduled during this frame's update: starts counting next frame
    };

    std::vector<UpdateEntry> updates_;
    std::vector<Step> steps_;
    std::unordered_set<const Node*> paused_;
    bool updating_ = false;
};

}  // namespace engine
