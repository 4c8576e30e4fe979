#pragma once
// Desktop input to engine touches and keys:
//   mouse (left button held)          = touch 0
//   touch-screen fingers              = touches 1, 2, ... (one id per finger while it is down)
//   Left arrow or A / Right arrow or D = a finger held on the left / right half of the screen
//   Escape, Backspace, AC Back         = KeyCode::Back
//   a game controller (SDL's mapping):
//     left shoulder or left trigger    = a finger held on the left half
//     right shoulder or right trigger  = a finger held on the right half (both: two fingers)
//     A                                = a finger in the middle of the screen (a tap there)
//     B or Back                        = KeyCode::Back
// Positions are converted from window pixels to design points through the Director, and
// everything goes out through the Director's event dispatcher.

#include <cstdint>
#include <map>
#include <set>

#include "engine/core/EventDispatcher.h"
#include "engine/core/Math.h"

union SDL_Event;

namespace engine {

class InputRouter {
public:
    static constexpr int kMouseTouch = 0;
    static constexpr int kLeftKeyTouch = 1001;
    static constexpr int kRightKeyTouch = 1002;
    static constexpr int kPadMiddleTouch = 1003;

    InputRouter() = default;
    ~InputRouter();  // closes the game controllers it opened
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;

    // Window coordinates may differ from drawable pixels (high-DPI): pixel = point * scale.
    void setPixelScale(float sx, float sy);

    // Handles one SDL event; answers true when it was input.
    bool handleEvent(const SDL_Event& event);

    // Cancels every touch that is down (the window lost focus: their "up" may never come).
    void cancelAll();

    // Touches currently down, for tests and diagnostics.
    size_t getTouchesDown() const;

private:
    enum class Side { Left, Right };

    void mouse(TouchPhase phase, float x, float y);
    void finger(TouchPhase phase, int64_t fingerId, float nx, float ny);
    // A half held by any of its holders: keys by key code, controller buttons and triggers by
    // padHolder().
    static int hold(std::set<int64_t>& held, int64_t holder, bool pressed);
    void holdSide(Side side, int64_t holder, bool pressed);
    void padAdded(int deviceIndex);
    void padRemoved(int32_t instance);
    void padButton(int32_t instance, int button, bool pressed);
    void padTrigger(int32_t instance, int axis, int value);
    void padMiddle(int32_t instance, bool pressed);
    static int64_t padHolder(int32_t instance, int source);
    void dispatch(TouchPhase phase, int id, Vec2 designPoint);
    Vec2 toDesign(float windowX, float windowY) const;
    Vec2 sidePoint(Side side) const;
    Vec2 middlePoint() const;
    int touchIdFor(int64_t fingerId);

    float pixelScaleX_ = 1;
    float pixelScaleY_ = 1;
    bool mouseDown_ = false;
    Vec2 mouseAt_;
    std::map<int64_t, int> fingers_;          // SDL finger -> touch id
    std::map<int, Vec2> fingerAt_;            // touch id -> last design point
    std::set<int64_t> leftHeld_, rightHeld_;  // keys and pad controls holding each half
    std::map<int32_t, void*> pads_;           // instance id -> SDL_GameController, opened here
    std::set<int64_t> padsOnMiddle_;          // controllers whose A is down
    std::set<int64_t> triggersDown_;          // triggers past the press point
};

}  // namespace engine
