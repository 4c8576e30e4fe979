#pragma once
// A horizontal scroll view. Its content size is the view (the window onto the content); its
// content lives in the inner container, which has a size of its own (at least the view's) and
// slides left and right under the finger. Let go and it glides and slows down; past either end
// it bounces back when bounce is on, and stops at the end when it is off. What lies outside the
// view is clipped.
//
// Content goes into the inner container. Through a ScrollView the usual calls do that
// (addChild, getChildByTag, getChildByName, removeAllChildren act on the inner container);
// through a plain Node pointer they act on the view itself, as for any node.
//
// Buttons inside the view hand their touches to it as well: a touch that stays still is the
// button's tap; once it has moved more than the drag threshold it becomes a drag of the view,
// and the button sees it cancelled.

#include <deque>
#include <string_view>

#include "engine/core/EventDispatcher.h"
#include "engine/core/Node.h"

namespace engine {

class DrawContext;

class ScrollView : public Node {
public:
    static Ptr<ScrollView> create();
    ScrollView();

    // ----- content -----
    Node* getInnerContainer() const { return inner_.get(); }
    void addChild(NodePtr child) { inner_->addChild(std::move(child)); }
    void addChild(NodePtr child, int zOrder) { inner_->addChild(std::move(child), zOrder); }
    void addChild(NodePtr child, int zOrder, int tag) {
        inner_->addChild(std::move(child), zOrder, tag);
    }
    void addChild(NodePtr child, int zOrder, std::string_view name) {
        inner_->addChild(std::move(child), zOrder, name);
    }
    Node* getChildByTag(int tag) const { return inner_->getChildByTag(tag); }
    Node* getChildByName(std::string_view name) const { return inner_->getChildByName(name); }
    template <class T>
    T* getChildByTag(int tag) const {
        return inner_->getChildByTag<T>(tag);
    }
    template <class T>
    T* getChildByName(std::string_view name) const {
        return inner_->getChildByName<T>(name);
    }
    void removeAllChildren(bool cleanup = true) { inner_->removeAllChildren(cleanup); }
    // Not smaller than the view on either axis.
    void setInnerContainerSize(Size size);
    Size getInnerContainerSize() const { return inner_->getContentSize(); }
    void setContentSize(Size size) override;

    // ----- behaviour -----
    void setBounceEnabled(bool on) { bounce_ = on; }
    bool isBounceEnabled() const { return bounce_; }
    void setClippingEnabled(bool on) { clipping_ = on; }
    bool isClippingEnabled() const { return clipping_; }
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    // Design points a finger must travel before a touch on a button inside becomes a drag.
    void setDragThreshold(float points) { dragThreshold_ = points; }
    float getDragThreshold() const { return dragThreshold_; }

    // ----- position -----
    // The inner container's x: 0 shows its left end, getMinOffset() its right end.
    float getScrollOffset() const { return inner_->getPositionX(); }
    float getMinOffset() const;
    void jumpToOffset(float x);
    void jumpToLeft() { jumpToOffset(0); }
    void jumpToRight() { jumpToOffset(getMinOffset()); }
    bool isDragging() const { return dragging_; }
    bool isMoving() const { return gliding_ || bouncing_; }

    // ----- for widgets inside the view -----
    // A widget inside passes on every phase of a touch it took; answers true once the touch
    // has become a drag of the view (the widget then treats it as cancelled).
    bool interceptTouch(TouchPhase phase, const Touch& touch);

    // ----- engine hooks -----
    void update(float dt) override;
    void onEnter() override;
    void cleanup() override;
    void visitBegin(DrawContext& context, const Affine& world) override;
    void visitEnd(DrawContext& context) override;

private:
    bool touchBegan(Touch& touch);
    void touchMoved(Touch& touch);
    void touchEnded(Touch& touch);

    void startTracking(const Touch& touch);
    void dragTo(const Touch& touch);
    void release();
    void moveBy(float dx);
    float localX(Vec2 worldPoint) const;
    float overscroll() const;  // how far past an end the container stands (signed), 0 inside
    void startBounceBack();
    void clampToEnds();

    NodePtr inner_;
    bool bounce_ = true;
    bool clipping_ = true;
    bool touchEnabled_ = true;
    bool listening_ = false;
    float dragThreshold_ = 20;

    // The touch being followed.
    int touchId_ = -1;
    bool fromChild_ = false;  // the touch belongs to a widget inside until it becomes a drag
    bool dragging_ = false;
    Vec2 touchStart_;  // world point where it began
    float lastX_ = 0;  // local x of the last event
    struct Sample {
        double time;
        float offset;
    };
    std::deque<Sample> samples_;  // recent container positions, for the release speed

    // After release.
    bool gliding_ = false;
    float velocity_ = 0;  // points per second
    bool bouncing_ = false;
    float bounceFrom_ = 0;
    float bounceTo_ = 0;
    float bounceElapsed_ = 0;

    double clock_ = 0;  // the view's own time, advanced by update()
    bool clipPushed_ = false;
};

}  // namespace engine
