/*
 * Keeps a list of running actions for each node and steps them all in update, once per call. The
 * entries are owned by a vector, which sets the stepping order, while a hash map from node address
 * to entry serves lookups; both must change together. Each entry also holds a weak pointer, which
 * tells a live node from a dead one whose address is still in the map. Removal works in two ways
 * depending on updating_: outside update, actions leave their list at once, while during update
 * only their slot is emptied and the lists are tidied at the end.
 */
#include "engine/core/ActionManager.h"

#include <algorithm>

#include "engine/core/Action.h"

namespace engine {

// While the manager steps actions, removed actions are not destroyed: their slot is emptied and
// they wait in the graveyard until the frame's stepping is over, so an action that removes
// itself (or its node) never runs on freed memory.

ActionManager::Entry* ActionManager::find(const Node* target) const {
    const auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

// Makes sure the returned entry belongs to this very node and not to an earlier one at the same
// address. A dead node locks to null, which differs from target, so its leftover actions and pause
// flag are cleared before the entry is reused.
ActionManager::Entry* ActionManager::findOrAdd(Node* target) {
    Entry* entry = find(target);
    if (entry && entry->alive.lock().get() != target) {
        // A node that died at this address: its entry now belongs to the new node.
        entry->alive = target->weak_from_this();
        retire(*entry);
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

// During stepping the list keeps its length, because update is walking it by index; each action
// moves to the graveyard after its stop.
void ActionManager::retire(Entry& entry) {
    if (updating_) {
        for (Ptr<Action>& slot : entry.actions) {
            if (slot) {
                Ptr<Action> action = std::move(slot);
                if (action->getTarget()) {
                    action->stop();
                }
                graveyard_.push_back(std::move(action));
            }
        }
        return;
    }
    // The list is swapped out first, so the entry is already empty when the stop calls run.
    std::vector<Ptr<Action>> stopped;
    stopped.swap(entry.actions);
    for (const Ptr<Action>& action : stopped) {
        if (action && action->getTarget()) {
            action->stop();
        }
    }
}

// The action starts at once even if the target is paused; only its stepping waits for the resume.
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
    retire(*entry);
    if (entry->alive.expired()) {
        entry->paused = false;  // the node is being destroyed
    }
    if (!updating_) {
        compact();
    }
}

void ActionManager::removeAction(Action* action) {
    if (!action) {
        return;
    }
    for (const auto& entry : entries_) {
        auto& list = entry->actions;
        const auto it = std::find_if(list.begin(), list.end(),
                                     [&](const Ptr<Action>& a) { return a.get() == action; });
        if (it == list.end()) {
            continue;
        }
        // This reference keeps the action alive through the stop call below, even after its slot
        // has left the list.
        Ptr<Action> hold = std::move(*it);
        if (updating_) {
            graveyard_.push_back(hold);
        } else {
            list.erase(it);
        }
        if (hold->getTarget()) {
            hold->stop();
        }
        return;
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
            if (action && action->getTag() == tag) {
                return action.get();
            }
        }
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Entry* entry = find(target);
    if (!entry) {
        return 0;
    }
    return static_cast<size_t>(std::count_if(entry->actions.begin(), entry->actions.end(),
                                             [](const Ptr<Action>& a) { return a != nullptr; }));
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
        retire(*entry);
    }
    entries_.clear();
    byTarget_.clear();
}

void ActionManager::update(float dt) {
    updating_ = true;
    // Targets and actions added while stepping start next frame.
    const size_t count = entries_.size();
    // Indexes are used because a step may add targets and make the vector reallocate; the Entry
    // objects themselves stay put behind their unique_ptr.
    for (size_t i = 0; i < count; ++i) {
        Entry* entry = entries_[i].get();
        if (entry->paused || entry->actions.empty()) {
            continue;
        }
        // Hold the node: an action may remove it from the scene, dropping its last owner.
        const NodePtr hold = entry->alive.lock();
        if (!hold) {
            retire(*entry);
            continue;
        }
        const size_t running = entry->actions.size();
        // The count is taken before the loop: with one action running, a second one added by its
        // step lands at index 1 and is not reached this frame. A pause set by a step also ends the
        // loop, leaving the later actions unstepped.
        for (size_t k = 0; k < running && k < entry->actions.size() && !entry->paused; ++k) {
            Action* action = entry->actions[k].get();
            if (!action) {
                continue;  // removed earlier this frame
            }
            action->step(dt);
            // The step may have removed this very action, so the slot is checked again before the
            // action is finished and stopped here.
            if (k < entry->actions.size() && entry->actions[k].get() == action &&
                action->isDone()) {
                Ptr<Action> done = std::move(entry->actions[k]);
                if (done->getTarget()) {
                    done->stop();
                }
                graveyard_.push_back(std::move(done));
            }
        }
    }
    updating_ = false;
    for (const auto& entry : entries_) {
        std::erase(entry->actions, nullptr);
    }
    graveyard_.clear();
    compact();
}

// A paused entry without actions is kept while its node lives, since it is the only record of the
// pause. The map key goes together with the entry, or find would return a dangling pointer.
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
