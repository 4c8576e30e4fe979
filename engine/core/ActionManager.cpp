#include "engine/core/ActionManager.h"

#include <algorithm>

#include "engine/core/Action.h"

namespace engine {

ActionManager::Entry* ActionManager::find(const Node* target) const {
    const auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

ActionManager::Entry* ActionManager::findOrAdd(Node* target) {
    Entry* entry = find(target);
    if (entry && entry->alive.lock().get() != target) {
        // A node that died at this address: its entry now belongs to the new node.
        entry->alive = target->weak_from_this();
        entry->actions.clear();
        entry->paused = false;
    }
    if (!entry) {
        auto fresh = std::make_unique<Entry>();
        fresh->target = target;
        fresh->alive = target->weak_from_this();
        entry = fresh.get();
        byTarget_[target] = entry;
        entries_.push_back(std::move(fresh));
    }
    return entry;
}

void ActionManager::addAction(Ptr<Action> action, Node* target) {
    if (!action || !target) {
        return;
    }
    Entry* entry = findOrAdd(target);
    action->startWithTarget(target);
    entry->actions.push_back(std::move(action));
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* entry = find(target);
    if (!entry) {
        return;
    }
    // Detach the list first: stop() may run code that adds actions to this target again.
    std::vector<Ptr<Action>> stopped;
    stopped.swap(entry->actions);
    for (const Ptr<Action>& action : stopped) {
        if (action && action->getTarget()) {
            action->stop();
        }
    }
    if (entry->alive.expired()) {
        entry->paused = false;  // the node is being destroyed
    }
    if (!updating_ && entry->actions.empty()) {
        compact();
    }
}

void ActionManager::removeAction(Action* action) {
    if (!action) {
        return;
    }
    for (const auto& entry : entries_) {
        auto& list = entry->actions;
        const auto it = std::find_if(list.begin(), list.end(), [&](const Ptr<Action>& a) { return a.get() == action; });
        if (it != list.end()) {
            const Ptr<Action> hold = *it;
            list.erase(it);
            if (hold->getTarget()) {
                hold->stop();
            }
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (Action* action = getActionByTag(tag, target)) {
        removeAction(action);
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (const Entry* entry = find(target)) {
        for (const Ptr<Action>& action : entry->actions) {
            if (action->getTag() == tag) {
                return action.get();
            }
        }
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Entry* entry = find(target);
    return entry ? entry->actions.size() : 0;
}

void ActionManager::pauseTarget(Node* target) {
    // The entry also remembers the pause for actions that come later.
    findOrAdd(target)->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* entry = find(target)) {
        entry->paused = false;
    }
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const Entry* entry = find(target);
    return entry && entry->paused;
}

void ActionManager::clear() {
    for (const auto& entry : entries_) {
        std::vector<Ptr<Action>> stopped;
        stopped.swap(entry->actions);
        for (const Ptr<Action>& action : stopped) {
            if (action->getTarget()) {
                action->stop();
            }
        }
    }
    entries_.clear();
    byTarget_.clear();
}

void ActionManager::update(float dt) {
    updating_ = true;
    // Entries added while stepping start next frame.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry* entry = entries_[i].get();
        if (entry->paused || entry->actions.empty()) {
            continue;
        }
        // Hold the node: an action may remove it from the scene, dropping its last owner.
        const NodePtr hold = entry->alive.lock();
        if (!hold) {
            entry->actions.clear();
            continue;
        }
        // Step the actions that were running when the frame began; new ones wait a frame.
        std::vector<Action*> running;
        running.reserve(entry->actions.size());
        for (const Ptr<Action>& a : entry->actions) {
            running.push_back(a.get());
        }
        for (Action* raw : running) {
            auto& list = entry->actions;
            const auto it = std::find_if(list.begin(), list.end(), [&](const Ptr<Action>& a) { return a.get() == raw; });
            if (it == list.end()) {
                continue;  // removed by an earlier action this frame
            }
            const Ptr<Action> action = *it;
            action->step(dt);
            if (action->isDone()) {
                auto& after = entry->actions;
                const auto done = std::find(after.begin(), after.end(), action);
                if (done != after.end()) {
                    after.erase(done);
                    if (action->getTarget()) {
                        action->stop();
                    }
                }
            }
            if (entry->paused) {
                break;
            }
        }
    }
    updating_ = false;
    compact();
}

void ActionManager::compact() {
    std::erase_if(entries_, [&](const std::unique_ptr<Entry>& e) {
        const bool drop = e->actions.empty() && (!e->paused || e->alive.expired());
        if (drop) {
            byTarget_.erase(e->target);
        }
        return drop;
    });
}

}  // namespace engine
