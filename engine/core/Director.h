#pragma once
// The director runs the one scene: it steps the frame in a fixed order, keeps the design
// resolution and the visible rectangle, and owns the scheduler, the action manager and the
// event dispatcher.
//
// A frame (mainLoop): work posted to the main thread, then (unless paused) the running
// actions advance, then per-frame updates run, then one-shot steps that have come due.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ActionManager.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Scheduler.h"

namespace engine {

// The rendering surface the platform provides (a window, or an off-screen surface).
class View {
public:
    virtual ~View() = default;
    virtual Size getFrameSize() const = 0;
    virtual std::string getTitle() const = 0;
};

struct CaptureRequest {
    std::string path;  // full path of the PNG to write
    std::function<void(bool succeeded, const std::string& path)> done;
};

class Director {
public:
    static Director& getInstance();

    // ----- scene -----
    void runWithScene(Ptr<Scene> scene);
    Scene* getRunningScene() const { return scene_.get(); }

    // ----- the frame -----
    void mainLoop(float dt);
    uint64_t getFrameCount() const { return frames_; }
    float getLastDelta() const { return lastDelta_; }

    // Pausing stops actions, updates and steps; touches are still delivered.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }

    // The frame loop itself (stopped while the application is in the background).
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    // Ends the main loop after the current frame.
    void end() { ending_ = true; }
    bool isEnding() const { return ending_; }

    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }

    // ----- view and resolution -----
    // The platform installs a factory; createView asks it for a surface with that title.
    void setViewFactory(std::function<std::unique_ptr<View>(const std::string& title)> factory);
    bool hasView() const { return view_ != nullptr; }
    void createView(const std::string& title);
    View* getView() const { return view_.get(); }

    void setFrameSize(Size frame);
    Size getFrameSize() const { return frameSize_; }

    // The view: the part of the frame the game is drawn in (frame pixels, origin top-left). It
    // is the whole frame unless a largest aspect is set: a frame wider than that gets a centred
    // column of that aspect. Once kept, the view's aspect stays through later frame sizes, so
    // the visible rectangle a scene was laid out for stays whole: the view is then the largest
    // rectangle of that aspect the frame holds, centred.
    void setLargestViewAspect(float widthOverHeight);  // 0: no limit
    void keepViewAspect();
    Rect getViewRect() const { return viewRect_; }
    // What the frame shows around the view: a vertical gradient through colour stops at design
    // heights, bottom to top (held at the end colours beyond them). Empty: the clear colour.
    struct SurroundStop {
        float y;
        Color4B color;
    };
    void setSurround(std::vector<SurroundStop> stops) { surround_ = std::move(stops); }
    const std::vector<SurroundStop>& getSurround() const { return surround_; }

    // No-border policy: scale = max(view w / design w, view h / design h); the design area
    // covers the view and what overflows on one axis is cut off.
    void setDesignResolution(Size design);
    Size getDesignResolution() const { return design_; }
    float getViewScale() const { return viewScale_; }
    Vec2 getVisibleOrigin() const { return visibleOrigin_; }
    Size getVisibleSize() const { return visibleSize_; }
    // A frame pixel (origin top-left, y down) to a design point (y up); pixels beside the view
    // map to points beside the visible rectangle.
    Vec2 frameToDesign(Vec2 pixel) const;
    // A design point to a frame pixel.
    Vec2 designToFrame(Vec2 point) const;

    void setContentScaleFactor(float f) { contentScale_ = f; }
    float getContentScaleFactor() const { return contentScale_; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }

    // ----- capture: fulfilled by the renderer after the next frame is drawn -----
    void requestCapture(CaptureRequest request);
    std::vector<CaptureRequest> takeCaptureRequests();

    // ----- the machinery -----
    Scheduler& getScheduler() { return scheduler_; }
    ActionManager& getActionManager() { return actions_; }
    EventDispatcher& getEventDispatcher() { return events_; }

    // Drops the scene and everything scheduled; for tests and for shutting down.
    void reset();

private:
    Director() = default;
    void updateVisibleRect();
    void layOutView();

    Ptr<Scene> scene_;
    Scheduler scheduler_;
    ActionManager actions_;
    EventDispatcher events_;

    uint64_t frames_ = 0;
    float lastDelta_ = 0;
    bool paused_ = false;
    bool animating_ = true;
    bool ending_ = false;
    double animationInterval_ = 1.0 / 60.0;

    std::function<std::unique_ptr<View>(const std::string&)> viewFactory_;
    std::unique_ptr<View> view_;
    Size frameSize_{1536, 2048};
    Rect viewRect_{0, 0, 1536, 2048};
    float largestAspect_ = 0;
    float keptAspect_ = 0;
    std::vector<SurroundStop> surround_;
    Size design_{1536, 2048};
    float viewScale_ = 1;
    Vec2 visibleOrigin_;
    Size visibleSize_{1536, 2048};
    float contentScale_ = 1;
    bool displayStats_ = false;

    std::vector<CaptureRequest> captures_;
};

}  // namespace engine
