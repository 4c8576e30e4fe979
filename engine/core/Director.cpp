/*
 * Steps the game frame by frame and maps between frame pixels and the design points scenes are
 * laid out in. mainLoop runs posted work, then actions, then scheduled steps, all with the same
 * time step. Changes of frame size, design resolution or largest aspect end in updateVisibleRect,
 * which works out the view rectangle, the scale and the visible area together. Both point
 * conversions read those results, so they agree with the latest layout.
 */
#include "engine/core/Director.h"

#include <algorithm>
#include <cmath>

#include "engine/core/MainThread.h"

namespace engine {

Director& Director::getInstance() {
    // Never destroyed: nodes held by other process-wide objects may outlive any static.
    static Director* instance = new Director();
    return *instance;
}

void Director::runWithScene(Ptr<Scene> scene) {
    // The old scene is stopped and cleaned up before the new one starts, even when both are the
    // same scene. Null leaves no scene running.
    if (scene_) {
        scene_->setRunningRecursive(false);
        scene_->cleanup();
    }
    scene_ = std::move(scene);
    if (scene_) {
        scene_->setRunningRecursive(true);
    }
}

void Director::mainLoop(float dt) {
    lastDelta_ = dt;
    ++frames_;
    // Drained before the pause check, so posted work still runs while actions and scheduled steps
    // stand still.
    drainMainThreadQueue();
    if (paused_) {
        return;
    }
    actions_.update(dt);
    scheduler_.update(dt);
}

void Director::setViewFactory(std::function<std::unique_ptr<View>(const std::string&)> factory) {
    viewFactory_ = std::move(factory);
}

void Director::createView(const std::string& title) {
    if (viewFactory_) {
        view_ = viewFactory_(title);
        if (view_) {
            setFrameSize(view_->getFrameSize());
        }
    }
}

void Director::setFrameSize(Size frame) {
    frameSize_ = frame;
    updateVisibleRect();
}

void Director::setDesignResolution(Size design) {
    design_ = design;
    updateVisibleRect();
}

void Director::setLargestViewAspect(float widthOverHeight) {
    largestAspect_ = std::max(widthOverHeight, 0.0f);
    updateVisibleRect();
}

void Director::keepViewAspect() {
    if (viewRect_.size.width > 0 && viewRect_.size.height > 0) {
        keptAspect_ = viewRect_.size.width / viewRect_.size.height;
    }
}

void Director::layOutView() {
    const float w = frameSize_.width, h = frameSize_.height;
    Size view{w, h};
    if (keptAspect_ > 0) {
        // A kept aspect overrides the largest one. With 0.75 kept, a 2000x1000 frame gives a
        // 750x1000 view at x = 625, and a 600x1000 frame gives 600x800 at y = 100.
        view = w / h > keptAspect_ ? Size{h * keptAspect_, h} : Size{w, w / keptAspect_};
    } else if (largestAspect_ > 0 && w / h > largestAspect_) {
        view = {h * largestAspect_, h};
    }
    // Whole pixels, so that the view's edges are crisp and the column sits on the pixel grid.
    view = {std::min(w, std::round(view.width)), std::min(h, std::round(view.height))};
    viewRect_ = {std::floor((w - view.width) * 0.5f), std::floor((h - view.height) * 0.5f),
                 view.width, view.height};
}

void Director::updateVisibleRect() {
    // A zero side would end up as a divisor below; until all sides are positive, scale 1 and the
    // full design area are used.
    if (frameSize_.width <= 0 || frameSize_.height <= 0 || design_.width <= 0 ||
        design_.height <= 0) {
        viewScale_ = 1;
        viewRect_ = {{}, frameSize_};
        visibleOrigin_ = {};
        visibleSize_ = design_;
        return;
    }
    layOutView();
    const Size view = viewRect_.size;
    // A 1000x2048 view of a 1536x2048 design has scale max(0.65, 1) = 1, so 1000x2048 points are
    // visible, starting at x = 268.
    viewScale_ = std::max(view.width / design_.width, view.height / design_.height);
    visibleSize_ = {view.width / viewScale_, view.height / viewScale_};
    visibleOrigin_ = {(design_.width - visibleSize_.width) * 0.5f,
                      (design_.height - visibleSize_.height) * 0.5f};
}

Vec2 Director::frameToDesign(Vec2 pixel) const {
    const Rect& v = viewRect_;
    return {visibleOrigin_.x + (pixel.x - v.getMinX()) / viewScale_,
            visibleOrigin_.y + (v.getMaxY() - pixel.y) / viewScale_};
}

Vec2 Director::designToFrame(Vec2 point) const {
    const Rect& v = viewRect_;
    return {v.getMinX() + (point.x - visibleOrigin_.x) * viewScale_,
            v.getMaxY() - (point.y - visibleOrigin_.y) * viewScale_};
}

void Director::requestCapture(CaptureRequest request) {
    captures_.push_back(std::move(request));
}

std::vector<CaptureRequest> Director::takeCaptureRequests() {
    std::vector<CaptureRequest> out;
    // The swap leaves the list empty, so each request is handed out once.
    out.swap(captures_);
    return out;
}

void Director::reset() {
    if (scene_) {
        const Ptr<Scene> old = std::move(scene_);
        old->setRunningRecursive(false);
        old->cleanup();
    }
    actions_.clear();
    scheduler_.clear();
    events_.clear();
    captures_.clear();
    paused_ = false;
    animating_ = true;
    ending_ = false;
    frames_ = 0;
    largestAspect_ = 0;
    keptAspect_ = 0;
    surround_.clear();
    updateVisibleRect();
    drainMainThreadQueue();
}

}  // namespace engine
