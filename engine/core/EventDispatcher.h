#pragma once
// Touches and keys. Listeners belong to nodes and are asked in scene-graph priority: what is
// drawn in front sees an event first. A single-touch listener claims touches on "began" and,
// when it swallows, listeners behind it no longer see them. A multi-touch listener gets every
// touch that is left, all at once.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Node.h"

namespace engine {

struct Touch {
    Touch() = default;
    Touch(int touchId, Vec2 at)
        : id(touchId), location(at), previousLocation(at), startLocation(at) {}

    int id = 0;
    Vec2 location;          // design points, y up
    Vec2 previousLocation;  // where the last event of this touch was
    Vec2 startLocation;     // where it began
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

enum class KeyCode { Unknown, Back, Left, Right, Up, Down, Enter, Space };

class TouchListener {
public:
    // Answer true to claim the touch; its later phases then come here.
    std::function<bool(Touch&)> onTouchBegan;
    std::function<void(Touch&)> onTouchMoved;
    std::function<void(Touch&)> onTouchEnded;
    std::function<void(Touch&)> onTouchCancelled;
    bool swallowTouches = false;
    bool enabled = true;
};

class MultiTouchListener {
public:
    std::function<void(const std::vector<Touch*>&)> onTouchesBegan;
    std::function<void(const std::vector<Touch*>&)> onTouchesMoved;
    std::function<void(const std::vector<Touch*>&)> onTouchesEnded;
    std::function<void(const std::vector<Touch*>&)> onTouchesCancelled;
    bool enabled = true;
};

class KeyListener {
public:
    std::function<void(KeyCode)> onKeyPressed;
    std::function<void(KeyCode)> onKeyReleased;
    bool enabled = true;
};

class EventDispatcher {
public:
    void addListener(Ptr<TouchListener> listener, Node* node);
    void addListener(Ptr<MultiTouchListener> listener, Node* node);
    void addListener(Ptr<KeyListener> listener, Node* node);
    void removeListenersForNode(const Node* node);
    void clear();
    // Listeners still in place (not removed, their node alive): what a long soak watches.
    size_t getListenerCount() const;

    // Called by the platform with the touches of one event; locations in design points.
    void dispatchTouches(TouchPhase phase, std::vector<Touch> touches);
    void dispatchKey(KeyCode key, bool pressed);

    // Sees every touch event and key before the listeners do (the input recorder); empty
    // functions see nothing.
    void setObservers(std::function<void(TouchPhase, const std::vector<Touch>&)> touches,
                      std::function<void(KeyCode, bool pressed)> keys);

private:
    struct Registration {
        Node* node;
        WeakPtr<Node> alive;
        Ptr<TouchListener> single;
        Ptr<MultiTouchListener> multi;
        Ptr<KeyListener> key;
        size_t order = 0;  // arrival, breaks ties between listeners of one node
        size_t drawIndex = 0;
        bool removed = false;
    };
    struct Claim {
        int touchId;
        Ptr<TouchListener> listener;
    };

    std::vector<Registration*> listenersInPriority();
    void add(std::unique_ptr<Registration> registration);
    void prune();

    std::vector<std::unique_ptr<Registration>> registrations_;
    std::vector<Claim> claims_;
    std::vector<Touch> active_;  // touches that are down, for previous and start locations
    size_t arrivals_ = 0;
    int dispatching_ = 0;
    std::function<void(TouchPhase, const std::vector<Touch>&)> touchObserver_;
    std::function<void(KeyCode, bool)> keyObserver_;
};

}  // namespace engine
