#pragma once
// The scene graph. A node has a place in its parent (position, anchor, size, scale, rotation),
// a colour and opacity it can pass on to its children, a z-order among its siblings, a name
// and a tag, actions and scheduled steps.
//
// Sections: ownership | hierarchy | geometry | colour | transforms | actions and steps |
//           lifecycle | drawing hooks

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Action;
class DrawContext;
class Node;

template <class T>
using Ptr = std::shared_ptr<T>;
template <class T>
using WeakPtr = std::weak_ptr<T>;
using NodePtr = Ptr<Node>;

constexpr int kNoTag = INT_MIN;

class Node : public std::enable_shared_from_this<Node> {
public:
    // ===== ownership: nodes are reference counted; a parent holds its children =====
    static Ptr<Node> create();
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    template <class T>
    Ptr<T> self() {
        return std::static_pointer_cast<T>(shared_from_this());
    }

    // ===== hierarchy =====
    void addChild(NodePtr child);
    void addChild(NodePtr child, int zOrder);
    void addChild(NodePtr child, int zOrder, int tag);
    void addChild(NodePtr child, int zOrder, std::string_view name);

    // "cleanup" stops the actions and scheduled steps of the removed subtree and drops its
    // listeners; without it the subtree can be added again and carries on.
    void removeFromParent(bool cleanup = true);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(std::string_view name, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);

    // First child (in draw order) with that tag or name; nullptr when there is none.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(std::string_view name) const;
    template <class T>
    T* getChildByName(std::string_view name) const {
        return dynamic_cast<T*>(getChildByName(name));
    }
    template <class T>
    T* getChildByTag(int tag) const {
        return dynamic_cast<T*>(getChildByTag(tag));
    }

    // Children in draw order: by z-order, ties in the order they were added.
    const std::vector<NodePtr>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }

    void setLocalZOrder(int z);
    int getLocalZOrder() const { return zOrder_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(std::string_view name) { name_ = name; }
    const std::string& getName() const { return name_; }

    // True while the node is part of the running scene.
    bool isRunning() const { return running_; }

    // ===== geometry (in the parent's space) =====
    void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition({x, y}); }
    void setPositionX(float x) { setPosition({x, position_.y}); }
    void setPositionY(float y) { setPosition({position_.x, y}); }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    // Fractions of the content size; (0, 0) is the bottom-left corner.
    void setAnchorPoint(Vec2 anchor);
    Vec2 getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const;

    virtual void setContentSize(Size size);
    virtual Size getContentSize() const { return contentSize_; }

    void setScale(float s) { setScale(s, s); }
    void setScale(float sx, float sy);
    void setScaleX(float sx) { setScale(sx, scaleY_); }
    void setScaleY(float sy) { setScale(scaleX_, sy); }
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    // Degrees, clockwise.
    void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }

    // The box of the content after this node's transform, in the parent's space.
    Rect getBoundingBox() const;

    // ===== colour =====
    void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    uint8_t getOpacity() const { return opacity_; }
    void setColor(Color3B color) { color_ = color; }
    Color3B getColor() const { return color_; }
    // Passed on to children: their displayed values are multiplied by this node's.
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    // What is drawn: own value times what cascading ancestors pass on.
    uint8_t getDisplayedOpacity() const;
    Color3B getDisplayedColor() const;

    // ===== transforms =====
    const Affine& getNodeToParentTransform() const;  // recomputed only after a change
    Affine getNodeToWorldTransform() const;
    Affine getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;

    // ===== actions and scheduled steps =====
    // Starts the action on this node. An action already running elsewhere is copied first.
    Action* runAction(Ptr<Action> action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // Called every frame once scheduleUpdate() has been called.
    virtual void update(float dt);
    void scheduleUpdate();
    void unscheduleUpdate();

    // One-shot step after `delay` seconds, keyed by `key` on this node. If a step with the same
    // key is already pending, nothing changes (same time, one call). The step receives the time
    // since it was scheduled.
    void scheduleOnce(std::function<void(float)> step, float delay, std::string key);
    void unschedule(std::string_view key);
    bool isScheduled(std::string_view key) const;
    void unscheduleAllCallbacks();

    // Pauses or resumes this node's actions and scheduled steps (not its children's).
    void pause();
    void resume();
    bool isPaused() const;

    // ===== lifecycle =====
    virtual void onEnter();  // the node joined the running scene
    virtual void onExit();   // the node left it
    virtual void cleanup();  // stop actions, steps and listeners of the whole subtree

    // ===== drawing hooks, called by the renderer's walk =====
    // Draws this node's own content; `world` maps content space to design space.
    virtual void draw(DrawContext& context, const Affine& world, const Color4F& color);
    // Around the children (and the node's own draw): used by clipping.
    virtual void visitBegin(DrawContext& context, const Affine& world);
    virtual void visitEnd(DrawContext& context);

private:
    friend class Director;  // marks the scene it runs as running
    void insertChild(NodePtr child, int zOrder);
    void sortChildren() const;
    void detachChild(size_t index, bool cleanup);
    void setRunningRecursive(bool running);
    void markTransformDirty();

    Node* parent_ = nullptr;
    mutable std::vector<NodePtr> children_;
    mutable bool childrenSorted_ = true;
    uint64_t arrival_ = 0;  // insertion counter, breaks z-order ties

    int zOrder_ = 0;
    int tag_ = kNoTag;
    std::string name_;
    bool running_ = false;
    bool visible_ = true;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float rotation_ = 0;

    uint8_t opacity_ = 255;
    Color3B color_;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;

    mutable Affine localTransform_;
    mutable bool transformDirty_ = true;
};

// Siblings of one z-order are drawn, and asked for touches, in the order they were added. A
// span of that order set aside now and used later gives nodes added later the place they would
// have had if added now: a screen built a few frames after the others stands among them as if
// it had been built with them.
struct ArrivalSpan {
    uint64_t next = 0;
    uint64_t end = 0;  // past the last one
};
// Sets aside room for far more nodes than any one screen adds.
ArrivalSpan reserveArrivals();
// While one lives, nodes added (on the main thread) take their arrival from the span; once it
// is used up, from the common count again.
class ArrivalScope {
public:
    explicit ArrivalScope(ArrivalSpan& span);
    ~ArrivalScope();
    ArrivalScope(const ArrivalScope&) = delete;
    ArrivalScope& operator=(const ArrivalScope&) = delete;

private:
    ArrivalSpan* previous_;
};

// A node that fills the visible area: the root of what a scene shows.
class Layer : public Node {
public:
    static Ptr<Layer> create();
    Layer();
    // Runs after creation; answers false when the layer cannot be used.
    virtual bool init() { return true; }
};

// The root of the running tree.
class Scene : public Node {
public:
    static Ptr<Scene> create();
    Scene();
};

}  // namespace engine
