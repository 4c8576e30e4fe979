#include "engine/core/Director.h"

#include <algorithm>

#include "engine/core/MainThread.h"

namespace engine {

Director& Director::getInstance() {
    // Never destroyed: nodes held by other process-wide objects may outlive any static.
    static Director* instance = new Director();
    return *instance;
}

void Director::runWithScene(Ptr<Scene> scene) {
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

void Director::updateVisibleRect() {
    if (frameSize_.width <= 0 || frameSize_.height <= 0 || design_.width <= 0 || design_.height <= 0) {
        viewScale_ = 1;
        visibleOrigin_ = {};
        visibleSize_ = design_;
        return;
    }
    viewScale_ = std::max(frameSize_.width / design_.width, frameSize_.height / design_.height);
    visibleSize_ = {frameSize_.width / viewScale_, frameSize_.height / viewScale_};
    visibleOrigin_ = {(design_.width - visibleSize_.width) * 0.5f, (design_.height - visibleSize_.height) * 0.5f};
}

Vec2 Director::frameToDesign(Vec2 pixel) const {
    return {visibleOrigin_.x + pixel.x / viewScale_, visibleOrigin_.y + (frameSize_.height - pixel.y) / viewScale_};
}

Vec2 Director::designToFrame(Vec2 point) const {
    return {(point.x - visibleOrigin_.x) * viewScale_, frameSize_.height - (point.y - visibleOrigin_.y) * viewScale_};
}

void Director::requestCapture(CaptureRequest request) { captures_.push_back(std::move(request)); }

std::vector<CaptureRequest> Director::takeCaptureRequests() {
    std::vector<CaptureRequest> out;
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
    drainMainThreadQueue();
}

}  // namespace engine
