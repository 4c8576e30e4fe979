/*
 * Keeps a tree in which a parent owns its children and a child holds a plain pointer back. Adding
 * and removing end in insertChild, detachChild or removeAllChildren, which keep the parent link
 * and the running state in step. Sorting and the local transform are put off: a change sets a flag
 * and the next read does the work. World transforms and displayed colours are worked out anew by
 * climbing the parents. Actions, scheduled steps and listeners live in the director's managers, so
 * cleanup and the destructor have to drop them there.
 */
#include "engine/core/Node.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

#include "engine/core/Action.h"
#include "engine/core/Director.h"

namespace engine {
namespace {

// The last number handed out from the common count; the first node added gets 1.
uint64_t arrivalCount = 0;
ArrivalSpan* activeSpan = nullptr;
// Spans are this long: no screen adds a million nodes.
constexpr uint64_t kSpanLength = uint64_t{1} << 20;

uint64_t nextArrival() {
    if (activeSpan && activeSpan->next < activeSpan->end) {
        return activeSpan->next++;
    }
    return ++arrivalCount;
}

}  // namespace

// Takes the numbers by moving the common count past them, so the two can't overlap. With the count
// at 5 the span runs from 6 up to, but not including, 1048582, and the next common number is
// 1048582.
ArrivalSpan reserveArrivals() {
    const ArrivalSpan span{arrivalCount + 1, arrivalCount + 1 + kSpanLength};
    arrivalCount += kSpanLength;
    return span;
}

// Keeps the address of the caller's span, which must outlive the scope. The span remembers its
// progress, so a later scope on it carries on where this one stopped. Nested scopes must end in
// reverse order, as each puts back the one before it.
ArrivalScope::ArrivalScope(ArrivalSpan& span) : previous_(activeSpan) {
    activeSpan = &span;
}

ArrivalScope::~ArrivalScope() {
    activeSpan = previous_;
}

// ===== ownership =====

Ptr<Node> Node::create() {
    return std::make_shared<Node>();
}

Node::Node() = default;

Node::~Node() {
    // Children outlive their link to us only if someone else holds them.
    for (const NodePtr& child : children_) {
        child->parent_ = nullptr;
    }
    // The scheduler's paused set holds plain pointers. Left there, this address could make a later
    // node at the same place start out paused.
    Director& director = Director::getInstance();
    director.getActionManager().removeAllActionsFromTarget(this);
    director.getScheduler().unscheduleAll(this);
    director.getEventDispatcher().removeListenersForNode(this);
}

// ===== hierarchy =====

void Node::addChild(NodePtr child) {
    // Read before the call: the order in which arguments are evaluated is not fixed, so inside it
    // the pointer might already have been moved from.
    const int z = child ? child->zOrder_ : 0;
    addChild(std::move(child), z);
}

void Node::addChild(NodePtr child, int zOrder) {
    insertChild(std::move(child), zOrder);
}

void Node::addChild(NodePtr child, int zOrder, int tag) {
    if (child) {
        child->tag_ = tag;
    }
    insertChild(std::move(child), zOrder);
}

void Node::addChild(NodePtr child, int zOrder, std::string_view name) {
    if (child) {
        child->name_ = name;
    }
    insertChild(std::move(child), zOrder);
}

void Node::insertChild(NodePtr child, int zOrder) {
    assert(child && "addChild with no node");
    assert(child.get() != this);
    // Repeats the asserts because they vanish when NDEBUG is defined.
    if (!child || child.get() == this) {
        return;
    }
    if (child->parent_) {
        assert(false && "node already has a parent");
        // Without cleanup, so its actions and steps survive the move. Our own pointer keeps the
        // child alive while the old parent lets go.
        child->removeFromParent(false);
    }
    child->parent_ = this;
    child->zOrder_ = zOrder;
    child->arrival_ = nextArrival();
    child->markTransformDirty();
    children_.push_back(child);
    childrenSorted_ = false;
    if (running_) {
        // Comes last so that onEnter already finds the node linked to its parent and in the list.
        child->setRunningRecursive(true);
    }
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) {
        parent_->removeChild(this, cleanup);
    }
}

// Matches by address among direct children only; a null pointer or a node from elsewhere changes
// nothing.
void Node::removeChild(Node* child, bool cleanup) {
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) {
            detachChild(i, cleanup);
            return;
        }
    }
}

// Removes one child per call, the first in draw order; others with the same tag stay.
void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    }
}

void Node::removeChildByName(std::string_view name, bool cleanup) {
    if (Node* child = getChildByName(name)) {
        removeChild(child, cleanup);
    }
}

void Node::removeAllChildren(bool cleanup) {
    // Detach from a copy: callbacks run by cleanup may touch our list.
    std::vector<NodePtr> old;
    old.swap(children_);
    childrenSorted_ = true;
    for (const NodePtr& child : old) {
        if (child->running_) {
            child->setRunningRecursive(false);
        }
        if (cleanup) {
            child->cleanup();
        }
        // Cleared after the exit and cleanup calls, so those can still reach the parent.
        child->parent_ = nullptr;
    }
}

void Node::detachChild(size_t index, bool cleanup) {
    // Keep the child alive until we are done with it, even if this was its last owner.
    NodePtr child = children_[index];
    // Erasing keeps the others in order, so the sorted flag stays as it was.
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    if (child->running_) {
        child->setRunningRecursive(false);
    }
    if (cleanup) {
        child->cleanup();
    }
    child->parent_ = nullptr;
}

Node* Node::getChildByTag(int tag) const {
    for (const NodePtr& child : getChildren()) {
        if (child->tag_ == tag) {
            return child.get();
        }
    }
    return nullptr;
}

Node* Node::getChildByName(std::string_view name) const {
    for (const NodePtr& child : getChildren()) {
        if (child->name_ == name) {
            return child.get();
        }
    }
    return nullptr;
}

// Hands out the live list, not a copy. Adding or removing a child while looping over it can
// invalidate the loop, so copy it first if the body may do that.
const std::vector<NodePtr>& Node::getChildren() const {
    sortChildren();
    return children_;
}

// Runs from const readers, hence the mutable list and flag. Many additions in a row cost one sort
// at the next read.
void Node::sortChildren() const {
    if (childrenSorted_) {
        return;
    }
    // For (z 0, arrival 7), (z 0, arrival 3) and (z -1, arrival 9) the order becomes 9, 3, 7.
    std::stable_sort(children_.begin(), children_.end(), [](const NodePtr& a, const NodePtr& b) {
        return a->zOrder_ != b->zOrder_ ? a->zOrder_ < b->zOrder_ : a->arrival_ < b->arrival_;
    });
    childrenSorted_ = true;
}

void Node::setLocalZOrder(int z) {
    if (z == zOrder_) {
        return;
    }
    // The arrival number is left alone, so a node that goes back to its old z also gets back its
    // old place among equals.
    zOrder_ = z;
    if (parent_) {
        parent_->childrenSorted_ = false;
    }
}

// ===== geometry =====

void Node::setPosition(Vec2 p) {
    if (p == position_) {
        return;
    }
    position_ = p;
    markTransformDirty();
}

void Node::setAnchorPoint(Vec2 anchor) {
    if (anchor == anchor_) {
        return;
    }
    anchor_ = anchor;
    markTransformDirty();
}

// Asks the virtual getter, so a subclass that reports its own size is respected. Anchor (0.5, 0.5)
// on a 100 by 40 node gives (50, 20).
Vec2 Node::getAnchorPointInPoints() const {
    const Size size = getContentSize();
    return {anchor_.x * size.width, anchor_.y * size.height};
}

void Node::setContentSize(Size size) {
    if (size == contentSize_) {
        return;
    }
    contentSize_ = size;
    markTransformDirty();
}

void Node::setScale(float sx, float sy) {
    if (sx == scaleX_ && sy == scaleY_) {
        return;
    }
    scaleX_ = sx;
    scaleY_ = sy;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    if (degrees == rotation_) {
        return;
    }
    rotation_ = degrees;
    markTransformDirty();
}

// Descendants need no mark: their local transforms don't depend on this one, and world transforms
// are not cached.
void Node::markTransformDirty() {
    transformDirty_ = true;
}

Rect Node::getBoundingBox() const {
    const Size size = getContentSize();
    return getNodeToParentTransform().applyToRect({0, 0, size.width, size.height});
}

// ===== colour =====

uint8_t Node::getDisplayedOpacity() const {
    float value = opacity_ / 255.0f;
    for (const Node* p = parent_; p; p = p->parent_) {
        // The first ancestor that doesn't cascade ends the walk, so those above it have no effect
        // even if they cascade.
        if (!p->cascadeOpacity_) {
            break;
        }
        value *= p->opacity_ / 255.0f;
    }
    // Own 128 under a cascading parent of 128 gives 0.502 * 0.502 * 255 = 64.25, so 64. No factor
    // exceeds 1, so the result fits a byte.
    return static_cast<uint8_t>(std::lround(value * 255.0f));
}

Color3B Node::getDisplayedColor() const {
    float r = color_.r / 255.0f, g = color_.g / 255.0f, b = color_.b / 255.0f;
    for (const Node* p = parent_; p; p = p->parent_) {
        if (!p->cascadeColor_) {
            break;
        }
        r *= p->color_.r / 255.0f;
        g *= p->color_.g / 255.0f;
        b *= p->color_.b / 255.0f;
    }
    return {static_cast<uint8_t>(std::lround(r * 255)), static_cast<uint8_t>(std::lround(g * 255)),
            static_cast<uint8_t>(std::lround(b * 255))};
}

// ===== transforms =====

const Affine& Node::getNodeToParentTransform() const {
    if (!transformDirty_) {
        return localTransform_;
    }
    // Content point q maps to: position + R * S * (q - anchorInPoints).
    const Vec2 anchor = getAnchorPointInPoints();
    // A positive angle turns counterclockwise with y up, so the sign is flipped. At 90 degrees the
    // point (1, 0) goes to (0, -1).
    const double radians = -static_cast<double>(rotation_) * std::numbers::pi / 180.0;  // clockwise
    const auto cosR = static_cast<float>(std::cos(radians));
    const auto sinR = static_cast<float>(std::sin(radians));
    Affine t;
    t.a = cosR * scaleX_;
    t.b = sinR * scaleX_;
    t.c = -sinR * scaleY_;
    t.d = cosR * scaleY_;
    // Makes the anchor land exactly on the position. With x position 100, anchor x 10, scale 2 and
    // no rotation, tx is 80, and the anchor maps to 80 + 20 = 100.
    t.tx = position_.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = position_.y - (t.b * anchor.x + t.d * anchor.y);
    localTransform_ = t;
    transformDirty_ = false;
    return localTransform_;
}

Affine Node::getNodeToWorldTransform() const {
    Affine world = getNodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) {
        // The parent goes on the left so that the node's own transform is applied first and the
        // root's last.
        world = p->getNodeToParentTransform() * world;
    }
    return world;
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

// ===== actions and scheduled steps =====

Action* Node::runAction(Ptr<Action> action) {
    assert(action);
    if (!action) {
        return nullptr;
    }
    if (action->getTarget() != nullptr) {
        action = action->clone();  // already running somewhere: never share its state
    }
    // Taken before the move empties the pointer. It may be the clone, so a caller who wants to
    // stop the action later needs this result, not what was passed in. It carries no ownership.
    Action* raw = action.get();
    Director::getInstance().getActionManager().addAction(std::move(action), this);
    return raw;
}

void Node::stopAllActions() {
    Director::getInstance().getActionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    Director::getInstance().getActionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    Director::getInstance().getActionManager().removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return Director::getInstance().getActionManager().getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance().getActionManager().getNumberOfRunningActionsInTarget(this);
}

void Node::update(float) {}

void Node::scheduleUpdate() {
    Director::getInstance().getScheduler().scheduleUpdate(this);
}

void Node::unscheduleUpdate() {
    Director::getInstance().getScheduler().unscheduleUpdate(this);
}

void Node::scheduleOnce(std::function<void(float)> step, float delay, std::string key) {
    Director::getInstance().getScheduler().scheduleOnce(this, std::move(key), delay,
                                                        std::move(step));
}

void Node::unschedule(std::string_view key) {
    Director::getInstance().getScheduler().unschedule(this, key);
}

bool Node::isScheduled(std::string_view key) const {
    return Director::getInstance().getScheduler().isScheduled(this, key);
}

// Drops the per-frame update as well as the keyed steps.
void Node::unscheduleAllCallbacks() {
    Director::getInstance().getScheduler().unscheduleAll(this);
}

void Node::pause() {
    Director& director = Director::getInstance();
    director.getActionManager().pauseTarget(this);
    director.getScheduler().pauseTarget(this);
}

void Node::resume() {
    Director& director = Director::getInstance();
    director.getActionManager().resumeTarget(this);
    director.getScheduler().resumeTarget(this);
}

// Reads the scheduler's mark, which pause() sets and resume() clears.
bool Node::isPaused() const {
    return Director::getInstance().getScheduler().isTargetPaused(this);
}

// ===== lifecycle =====

void Node::setRunningRecursive(bool running) {
    // Copy: onEnter/onExit may add or remove children.
    const std::vector<NodePtr> kids = children_;
    if (running) {
        // Set before onEnter, so a child added there is started by insertChild. It isn't in the
        // copy and so doesn't enter twice.
        running_ = true;
        onEnter();
        for (const NodePtr& child : kids) {
            // Skips a child that a callback has removed or moved to another parent in the
            // meantime.
            if (child->parent_ == this) {
                child->setRunningRecursive(true);
            }
        }
    } else {
        for (const NodePtr& child : kids) {
            if (child->parent_ == this) {
                child->setRunningRecursive(false);
            }
        }
        // Leaving goes from the children up, the reverse of entering. The flag drops before
        // onExit, so a child added there isn't started.
        running_ = false;
        onExit();
    }
}

void Node::onEnter() {}

void Node::onExit() {}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    Director::getInstance().getEventDispatcher().removeListenersForNode(this);
    // The copy keeps the children alive and the loop valid if an overridden cleanup changes the
    // list.
    const std::vector<NodePtr> kids = children_;
    for (const NodePtr& child : kids) {
        child->cleanup();
    }
}

// ===== drawing hooks =====

void Node::draw(DrawContext&, const Affine&, const Color4F&) {}

void Node::visitBegin(DrawContext&, const Affine&) {}

void Node::visitEnd(DrawContext&) {}

// ===== Layer and Scene =====

Ptr<Layer> Layer::create() {
    auto layer = std::make_shared<Layer>();
    // Called once a shared pointer owns the layer, since self() would throw inside the
    // constructor. On false the layer is destroyed on return.
    if (!layer->init()) {
        return nullptr;
    }
    return layer;
}

Layer::Layer() {
    // Within a constructor this call can't reach an override in a subclass.
    setContentSize(Director::getInstance().getDesignResolution());
}

Ptr<Scene> Scene::create() {
    return std::make_shared<Scene>();
}

Scene::Scene() {
    setContentSize(Director::getInstance().getDesignResolution());
}

}  // namespace engine
