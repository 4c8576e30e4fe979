/*
 * Scrolls a container node sideways inside the view by finger, with a glide after release and a
 * spring back from beyond the ends. Touches come from the view's own listener or are forwarded by
 * a child through interceptTouch; both feed startTracking, dragTo and release. Release picks the
 * spring back, a glide or rest, and update carries that motion on frame by frame. The container's
 * x runs from getMinOffset() to 0 and leaves that range only while bounce_ is on.
 */
#include "engine/widgets/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/render/DrawContext.h"
#include "engine/widgets/WidgetTouch.h"

namespace engine {
namespace {

constexpr double kSpeedWindow = 0.1;  // seconds of movement that set the release speed
constexpr float kFriction = 3.0f;     // glide speed falls by e^(-k t)
constexpr float kOverscrollFriction = 25.0f;
constexpr float kStopSpeed = 10.0f;        // points per second: slower than this is stopped
constexpr float kBounceTurnSpeed = 60.0f;  // past an end, turn back once slower than this
constexpr float kBounceTime = 0.3f;        // seconds to spring back to an end
constexpr float kDragResistance = 0.5f;    // past an end a drag moves the content half as far
constexpr float kMostOverscroll = 0.5f;    // of the view width

// Fast at first, slow at the end: halfway through the time it returns 0.875, so a spring back from
// 40 to 0 is already at 5.
float easeOutCubic(float t) {
    const float u = 1 - std::clamp(t, 0.0f, 1.0f);
    return 1 - u * u * u;
}

}  // namespace

Ptr<ScrollView> ScrollView::create() {
    return std::make_shared<ScrollView>();
}

ScrollView::ScrollView() : inner_(Node::create()) {
    inner_->setAnchorPoint({0, 0});
    inner_->setName("innerContainer");
    Node::addChild(inner_);
}

void ScrollView::setInnerContainerSize(Size size) {
    const Size view = getContentSize();
    // The container is never smaller than the view, so a short content simply cannot scroll.
    inner_->setContentSize({std::max(size.width, view.width), std::max(size.height, view.height)});
    clampToEnds();
}

void ScrollView::setContentSize(Size size) {
    Node::setContentSize(size);
    // Applies the container's size again, so that it grows with the view if needed and its
    // position stays within the new ends.
    setInnerContainerSize(inner_->getContentSize());
}

void ScrollView::setTouchEnabled(bool on) {
    touchEnabled_ = on;
    if (!on) {
        touchId_ = -1;
        dragging_ = false;
    }
}

// With a view 400 wide and a container 1000 wide this is -600, the position that shows the right
// end. It is never above 0, which keeps the bounds passed to std::clamp in order.
float ScrollView::getMinOffset() const {
    return std::min(0.0f, getContentSize().width - inner_->getContentSize().width);
}

void ScrollView::jumpToOffset(float x) {
    gliding_ = false;
    bouncing_ = false;
    velocity_ = 0;
    inner_->setPositionX(std::clamp(x, getMinOffset(), 0.0f));
}

void ScrollView::clampToEnds() {
    const float x = inner_->getPositionX();
    const float clamped = std::clamp(x, getMinOffset(), 0.0f);
    if (clamped != x) {
        inner_->setPositionX(clamped);
    }
}

// Signed distance past an end: positive beyond the left end, negative beyond the right, 0 within
// range.
float ScrollView::overscroll() const {
    const float x = inner_->getPositionX();
    if (x > 0) {
        return x;
    }
    if (x < getMinOffset()) {
        return x - getMinOffset();
    }
    return 0;
}

float ScrollView::localX(Vec2 worldPoint) const {
    return convertToNodeSpace(worldPoint).x;
}

// ===== touches =====

void ScrollView::onEnter() {
    Node::onEnter();
    scheduleUpdate();
    if (listening_) {
        return;
    }
    // A cancelled touch is handled like an ended one, so the content still glides or springs back.
    widgets::listenForTouches(*this, true, &ScrollView::touchBegan, &ScrollView::touchMoved,
                              &ScrollView::touchEnded, &ScrollView::touchEnded);
    listening_ = true;
}

void ScrollView::cleanup() {
    Node::cleanup();  // drops the listener and the update
    listening_ = false;
    touchId_ = -1;
    dragging_ = false;
}

bool ScrollView::touchBegan(Touch& touch) {
    if (!touchEnabled_ || touchId_ >= 0 || !widgets::isTouchable(*this, touch.location)) {
        return false;
    }
    startTracking(touch);
    fromChild_ = false;
    return true;
}

void ScrollView::touchMoved(Touch& touch) {
    // A touch forwarded by a child is moved and released through interceptTouch, so the listener
    // must not apply it a second time.
    if (touch.id != touchId_ || fromChild_) {
        return;
    }
    dragging_ = true;  // the view's own touches drag at once; there is no tap to protect
    dragTo(touch);
}

void ScrollView::touchEnded(Touch& touch) {
    if (touch.id == touchId_ && !fromChild_) {
        release();
    }
}

// Returns true when the touch is a drag of the view, which tells the child to give up its tap.
// Began always returns false, as nothing has moved yet, and it starts tracking only if no other
// finger is being followed.
bool ScrollView::interceptTouch(TouchPhase phase, const Touch& touch) {
    if (!touchEnabled_) {
        return false;
    }
    switch (phase) {
        case TouchPhase::Began:
            if (touchId_ < 0) {
                startTracking(touch);
                fromChild_ = true;
            }
            return false;
        case TouchPhase::Moved:
            if (touch.id != touchId_) {
                return false;
            }
            // The distance counts in both directions, so a mostly vertical move also turns into a
            // drag, though it shifts the content little.
            if (!dragging_ && (touch.location - touchStart_).length() > dragThreshold_) {
                dragging_ = true;
                lastX_ = localX(touch.location);  // the drag starts here, without a jump
            }
            if (dragging_) {
                dragTo(touch);
            }
            return dragging_;
        case TouchPhase::Ended:
        case TouchPhase::Cancelled: {
            if (touch.id != touchId_) {
                return false;
            }
            // Read before release, which clears the flag.
            const bool wasDrag = dragging_;
            release();
            return wasDrag;
        }
    }
    return false;
}

// Putting a finger down stops a glide or a spring back where it is. The first sample is taken here
// so that release always has one to read.
void ScrollView::startTracking(const Touch& touch) {
    touchId_ = touch.id;
    dragging_ = false;
    gliding_ = false;
    bouncing_ = false;
    velocity_ = 0;
    touchStart_ = touch.location;
    lastX_ = localX(touch.location);
    samples_.clear();
    samples_.push_back({clock_, getScrollOffset()});
}

void ScrollView::dragTo(const Touch& touch) {
    // Measured in the view's own space, which stays put while the container moves, so the step is
    // purely the finger's.
    const float x = localX(touch.location);
    moveBy(x - lastX_);
    lastX_ = x;
    samples_.push_back({clock_, getScrollOffset()});
    // Samples older than the speed window are dropped, but two are always kept.
    while (samples_.size() > 2 && samples_.front().time < clock_ - kSpeedWindow) {
        samples_.pop_front();
    }
}

void ScrollView::moveBy(float dx) {
    const float before = overscroll();
    float x = inner_->getPositionX();
    if (!bounce_) {
        inner_->setPositionX(std::clamp(x + dx, getMinOffset(), 0.0f));
        return;
    }
    // Pulling further past an end meets resistance; pushing back does not.
    const bool deeper = (before > 0 && dx > 0) || (before < 0 && dx < 0) ||
                        (before == 0 && (x + dx > 0 || x + dx < getMinOffset()));
    x += deeper ? dx * kDragResistance : dx;
    const float limit = getContentSize().width * kMostOverscroll;
    inner_->setPositionX(std::clamp(x, getMinOffset() - limit, limit));
}

void ScrollView::release() {
    const bool wasDrag = dragging_;
    touchId_ = -1;
    dragging_ = false;
    fromChild_ = false;
    // Tested before wasDrag, because a touch that merely stopped a spring back must start it again
    // when it lifts.
    if (overscroll() != 0) {
        startBounceBack();
        return;
    }
    if (!wasDrag) {
        return;
    }
    // Speed over the last moments of the drag; a finger that stood still lets go at rest.
    const Sample last = samples_.back();
    Sample first = last;
    // Finds the oldest sample still inside the window. If there is none, first stays equal to
    // last, the span is 0 and so is the speed. A move of 48 points over 0.08 s gives 600 points
    // per second.
    for (const Sample& s : samples_) {
        if (s.time >= clock_ - kSpeedWindow) {
            first = s;
            break;
        }
    }
    const double span = last.time - first.time;
    velocity_ = span > 0 ? static_cast<float>((last.offset - first.offset) / span) : 0.0f;
    gliding_ = std::abs(velocity_) > kStopSpeed;
}

void ScrollView::startBounceBack() {
    gliding_ = false;
    velocity_ = 0;
    // Without bounce the content goes straight to the nearest end.
    if (!bounce_) {
        clampToEnds();
        return;
    }
    bouncing_ = true;
    bounceElapsed_ = 0;
    bounceFrom_ = inner_->getPositionX();
    bounceTo_ = std::clamp(bounceFrom_, getMinOffset(), 0.0f);
}

// ===== motion =====

void ScrollView::update(float dt) {
    // Advances during a drag too, because the samples take their times from this clock.
    clock_ += dt;
    if (touchId_ >= 0 && dragging_) {
        return;  // the finger has it
    }
    if (bouncing_) {
        bounceElapsed_ += dt;
        const float t = bounceElapsed_ / kBounceTime;
        inner_->setPositionX(bounceFrom_ + (bounceTo_ - bounceFrom_) * easeOutCubic(t));
        if (t >= 1) {
            bouncing_ = false;
            inner_->setPositionX(bounceTo_);
        }
        return;
    }
    if (!gliding_) {
        return;
    }
    const float x = inner_->getPositionX() + velocity_ * dt;
    if (!bounce_) {
        const float clamped = std::clamp(x, getMinOffset(), 0.0f);
        inner_->setPositionX(clamped);
        if (clamped != x) {
            gliding_ = false;
            velocity_ = 0;
            return;
        }
    } else {
        const float limit = getContentSize().width * kMostOverscroll;
        inner_->setPositionX(std::clamp(x, getMinOffset() - limit, limit));
    }
    const bool past = overscroll() != 0;
    // The exponential makes the slowdown independent of frame length. Within range, 600 points per
    // second falls to about 30 after one second; past an end, a single frame of 1/60 s already
    // takes it to about 395.
    velocity_ *= std::exp(-(past ? kOverscrollFriction : kFriction) * dt);
    // Turns back once the glide is nearly spent or has reached the overscroll limit, whichever
    // comes first.
    if (past && (std::abs(velocity_) < kBounceTurnSpeed ||
                 std::abs(overscroll()) >= getContentSize().width * kMostOverscroll)) {
        startBounceBack();
    } else if (std::abs(velocity_) < kStopSpeed) {
        gliding_ = false;
        velocity_ = 0;
    }
}

// ===== drawing =====

void ScrollView::visitBegin(DrawContext& context, const Affine& world) {
    // Remembers what was pushed, so that visitEnd pops exactly that even if clipping_ changes
    // while the children are drawn.
    clipPushed_ = clipping_;
    if (clipPushed_) {
        const Size size = getContentSize();
        context.pushClip(world.applyToRect(Rect(0, 0, size.width, size.height)));
    }
}

void ScrollView::visitEnd(DrawContext& context) {
    if (clipPushed_) {
        context.popClip();
        clipPushed_ = false;
    }
}

}  // namespace engine
