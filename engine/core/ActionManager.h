#pragma once
// Steps every running action once per frame, target by target in the order targets got their
// first action. Safe against actions that add or remove actions or nodes while they run.

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Node.h"

namespace engine {

class ActionManager {
public:
    void addAction(Ptr<Action> action, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;
    // Forgets everything (used when the director is reset).
    void clear();

    void update(float dt);

private:
    struct Entry {
        Node* target = nullptr;
        WeakPtr<Node> alive;
        std::vector<Ptr<Action>> actions;
        bool paused = false;
    };
    Entry* find(const Node* target) const;
    Entry* findOrAdd(Node* target);
    void retire(Entry& entry);  // stops and drops every action of the entry
    void compact();

    std::vector<std::unique_ptr<Entry>> entries_;
    std::unordered_map<const Node*, Entry*> byTarget_;
    std::vector<Ptr<Action>> graveyard_;
    bool updating_ = false;
};

}  // namespace engine
