/*
 * Turns SDL mouse, finger, keyboard and controller events into the touches and key presses the
 * Director's dispatcher understands. handleEvent sorts the events; mouse, finger, holdSide and
 * padMiddle each keep track of what is down and let through only real changes, so a touch begins
 * once and ends or is cancelled once. Keys and pad controls become touches at fixed points, with a
 * set of holders per point so several can share one touch. Losing the window focus cancels
 * whatever is down and forgets it, and releases that arrive later then find nothing to end.
 */
#include "engine/platform/Input.h"

#include <SDL.h>

#include <optional>

#include "engine/core/Device.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Left, Right, A and D are missing because handleEvent turns them into touches before it asks
// here. nullopt makes handleEvent answer false.
std::optional<KeyCode> keyCodeFor(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
            return KeyCode::Back;
        case SDLK_UP:
            return KeyCode::Up;
        case SDLK_DOWN:
            return KeyCode::Down;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Enter;
        case SDLK_SPACE:
            return KeyCode::Space;
        default:
            return std::nullopt;
    }
}

// A trigger holds its half from half way down until it is let back to a quarter, so that a
// trigger resting near the press point does not chatter.
constexpr int kTriggerPress = 16384;
constexpr int kTriggerRelease = 8192;
constexpr int64_t kPadHolders = int64_t{1} << 40;  // above every key code
constexpr int kAxisSource = 1000;                  // pad sources: buttons below, axes above

}  // namespace

InputRouter::~InputRouter() {
    for (const auto& [instance, pad] : pads_) {
        SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
    }
}

// A scale of zero or less becomes 1; used as it is, zero would send every mouse position to the
// same point.
void InputRouter::setPixelScale(float sx, float sy) {
    pixelScaleX_ = sx > 0 ? sx : 1;
    pixelScaleY_ = sy > 0 ? sy : 1;
}

// Answers true when the event was meant for the router, even if it changed nothing, such as a
// mouse move with no button down. Focus loss is acted on and still answers false, so the caller
// can treat the window event as well.
bool InputRouter::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touch screens also send made-up mouse events; the fingers are handled below.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
                return false;
            }
            // Only a press switches the controls; a mouse that merely moves, or a button let go,
            // leaves them alone.
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                device::setControls(device::Controls::MouseAndKeys);
            }
            mouse(event.type == SDL_MOUSEBUTTONDOWN ? TouchPhase::Began : TouchPhase::Ended,
                  static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            return true;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) {
                return false;
            }
            mouse(TouchPhase::Moved, static_cast<float>(event.motion.x),
                  static_cast<float>(event.motion.y));
            return true;
        case SDL_FINGERDOWN:
            device::setControls(device::Controls::Touch);
            finger(TouchPhase::Began, event.tfinger.fingerId, event.tfinger.x, event.tfinger.y);
            return true;
        case SDL_FINGERMOTION:
            finger(TouchPhase::Moved, event.tfinger.fingerId, event.tfinger.x, event.tfinger.y);
            return true;
        case SDL_FINGERUP:
            finger(TouchPhase::Ended, event.tfinger.fingerId, event.tfinger.x, event.tfinger.y);
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool pressed = event.type == SDL_KEYDOWN;
            // Comes before the key is looked up, so repeats answer true even for keys that are not
            // used.
            if (event.key.repeat != 0) {
                return true;  // a held key is one press
            }
            const SDL_Keycode key = event.key.keysym.sym;
            // Only the keys that steer count as a sign of a keyboard. The back key does not, since
            // SDLK_AC_BACK is also what a phone's back button sends.
            if (pressed &&
                (key == SDLK_LEFT || key == SDLK_a || key == SDLK_RIGHT || key == SDLK_d)) {
                device::setControls(device::Controls::MouseAndKeys);
            }
            if (key == SDLK_LEFT || key == SDLK_a) {
                // The key code is the holder's name, so Left and A are two holders of the same
                // touch.
                holdSide(Side::Left, key, pressed);
                return true;
            }
            if (key == SDLK_RIGHT || key == SDLK_d) {
                holdSide(Side::Right, key, pressed);
                return true;
            }
            if (const auto code = keyCodeFor(key)) {
                Director::getInstance().getEventDispatcher().dispatchKey(*code, pressed);
                return true;
            }
            return false;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // SDL puts a device index in this event, but an instance id in the removal, button and
            // axis events. padAdded translates one into the other.
            padAdded(event.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            padRemoved(event.cdevice.which);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            padButton(event.cbutton.which, event.cbutton.button,
                      event.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        case SDL_CONTROLLERAXISMOTION:
            padTrigger(event.caxis.which, event.caxis.axis, event.caxis.value);
            return true;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // The releases may go to another window from here on, which would leave touches
                // down for good.
                cancelAll();
            }
            return false;
        default:
            return false;
    }
}

// Takes window coordinates. The switch drops whatever does not fit the button's state: a second
// press, a move with the button up or to the same design point, a release without a press.
void InputRouter::mouse(TouchPhase phase, float x, float y) {
    const Vec2 at = toDesign(x, y);
    switch (phase) {
        case TouchPhase::Began:
            if (mouseDown_) {
                return;
            }
            mouseDown_ = true;
            break;
        case TouchPhase::Moved:
            if (!mouseDown_ || at == mouseAt_) {
                return;
            }
            break;
        default:
            if (!mouseDown_) {
                return;
            }
            mouseDown_ = false;
            break;
    }
    // Stored before the dispatch and kept, because cancelAll has no event to take a position from.
    mouseAt_ = at;
    dispatch(phase, kMouseTouch, at);
}

// With ids 1, 2 and 3 down and 2 lifted, the next finger gets 2. Taken ids are looked up in
// fingerAt_, so the caller must add the new id there before asking for another, or it would be
// given out twice.
int InputRouter::touchIdFor(int64_t fingerId) {
    if (const auto it = fingers_.find(fingerId); it != fingers_.end()) {
        return it->second;
    }
    int id = 1;  // the lowest free id, so ids stay small
    while (fingerAt_.count(id) != 0) {
        ++id;
    }
    fingers_[fingerId] = id;
    return id;
}

void InputRouter::finger(TouchPhase phase, int64_t fingerId, float nx, float ny) {
    // In a 768x1024 frame the fraction (0.25, 0.5) is pixel (192, 512). The pixel scale plays no
    // part here, unlike for the mouse.
    const Size frame = Director::getInstance().getFrameSize();
    // Finger positions are fractions of the window; the frame is in pixels already.
    const Vec2 at = Director::getInstance().frameToDesign({nx * frame.width, ny * frame.height});
    const bool known = fingers_.count(fingerId) != 0;
    if (phase == TouchPhase::Began) {
        if (known) {
            return;
        }
        const int id = touchIdFor(fingerId);
        fingerAt_[id] = at;
        dispatch(phase, id, at);
        return;
    }
    if (!known) {
        return;  // began before we were listening
    }
    // fingers_ leads from SDL's finger to our id and fingerAt_ from the id to its last point; the
    // two gain and lose their entries together.
    const int id = fingers_[fingerId];
    fingerAt_[id] = at;
    dispatch(phase, id, at);
    // The id is freed after the dispatch, so it still belongs to this finger while listeners
    // handle the end.
    if (phase == TouchPhase::Ended) {
        fingers_.erase(fingerId);
        fingerAt_.erase(id);
    }
}

// A touch held by any of its holders: answers whether this press or release put it down (+1),
// lifted it (-1) or neither (0).
int InputRouter::hold(std::set<int64_t>& held, int64_t holder, bool pressed) {
    // Press Left, press A, release Left, release A gives +1, 0, 0, -1: the touch lasts as long as
    // the set has a member. Releasing a holder that is not in an empty set gives 0, which silences
    // a key let go after cancelAll.
    const bool wasDown = !held.empty();
    if (pressed) {
        held.insert(holder);
    } else {
        held.erase(holder);
    }
    return static_cast<int>(!held.empty()) - static_cast<int>(wasDown);
}

void InputRouter::holdSide(Side side, int64_t holder, bool pressed) {
    const int change = hold(side == Side::Left ? leftHeld_ : rightHeld_, holder, pressed);
    if (change != 0) {
        dispatch(change > 0 ? TouchPhase::Began : TouchPhase::Ended,
                 side == Side::Left ? kLeftKeyTouch : kRightKeyTouch, sidePoint(side));
    }
}

// ----- game controllers -----

int64_t InputRouter::padHolder(int32_t instance, int source) {
    // Each instance owns a block of 4096 numbers, so sources must stay below that. Instance 3 with
    // source 9 becomes 2^40 + 12288 + 9, and the next instance starts at 2^40 + 16384.
    return kPadHolders + (static_cast<int64_t>(instance) << 12) + source;
}

void InputRouter::padAdded(int deviceIndex) {
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        engine::log("input: the game controller %d cannot be opened: %s", deviceIndex,
                    SDL_GetError());
        return;
    }
    // The pad has to be opened first, since its instance id, the key for all later events, is read
    // from the open pad.
    const SDL_JoystickID instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    if (pads_.count(instance) != 0) {
        // SDL counts the opens of a pad, so this gives back the extra one and the pad in pads_
        // stays open.
        SDL_GameControllerClose(pad);  // opened before (SDL announces pads present at start too)
        return;
    }
    pads_[instance] = pad;
    const char* name = SDL_GameControllerName(pad);
    engine::log("input: game controller \"%s\" connected", name ? name : "?");
}

void InputRouter::padRemoved(int32_t instance) {
    const auto it = pads_.find(instance);
    if (it == pads_.end()) {
        return;
    }
    // What it held is let go, as a lifted finger would be.
    for (std::set<int64_t>* held : {&leftHeld_, &rightHeld_}) {
        const Side side = held == &leftHeld_ ? Side::Left : Side::Right;
        for (auto h = held->begin(); h != held->end();) {
            // The iterator moves on before holdSide runs, because hold erases this holder from the
            // very set being walked; erasing from a std::set leaves other iterators valid.
            const int64_t holder = *h++;
            // Picks out the block padHolder gives this pad. Keys lie below it and other pads
            // outside it, so a side also held by a key stays down.
            if (holder >= padHolder(instance, 0) && holder < padHolder(instance + 1, 0)) {
                holdSide(side, holder, false);
            }
        }
    }
    // Does nothing if this pad was not holding the middle, and keeps the touch down if another pad
    // still is.
    padMiddle(instance, false);
    SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
    pads_.erase(it);
    engine::log("input: a game controller was disconnected");
}

void InputRouter::padButton(int32_t instance, int button, bool pressed) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            holdSide(Side::Left, padHolder(instance, button), pressed);
            break;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            holdSide(Side::Right, padHolder(instance, button), pressed);
            break;
        case SDL_CONTROLLER_BUTTON_A:
            padMiddle(instance, pressed);
            break;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK:
            // Unlike the shoulders and A, this goes out as a key, press and release alike, with no
            // holders counted.
            Director::getInstance().getEventDispatcher().dispatchKey(KeyCode::Back, pressed);
            break;
        default:
            break;
    }
}

// Axis events stream in while a trigger moves, and triggersDown_ reduces them to one press and one
// release. The values 9000, 20000, 12000, 8000 give nothing, press, nothing, release.
void InputRouter::padTrigger(int32_t instance, int axis, int value) {
    if (axis != SDL_CONTROLLER_AXIS_TRIGGERLEFT && axis != SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
        return;
    }
    const int64_t holder = padHolder(instance, kAxisSource + axis);
    const bool down = triggersDown_.count(holder) != 0;
    if (!down && value >= kTriggerPress) {
        triggersDown_.insert(holder);
    } else if (down && value <= kTriggerRelease) {
        triggersDown_.erase(holder);
    } else {
        return;
    }
    // down was read before the set changed, so its opposite is the new state.
    holdSide(axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? Side::Left : Side::Right, holder, !down);
}

void InputRouter::padMiddle(int32_t instance, bool pressed) {
    // The bare instance id is enough as holder: a pad has a single button for the middle, and keys
    // never enter this set.
    if (const int change = hold(padsOnMiddle_, instance, pressed); change != 0) {
        dispatch(change > 0 ? TouchPhase::Began : TouchPhase::Ended, kPadMiddleTouch,
                 middlePoint());
    }
}

// Each touch ends as Cancelled at its last or fixed point, never as Ended, so listeners can tell
// it from a lift. A key still held afterwards does nothing until pressed anew, since its repeats
// are ignored, and a finger still on the glass is unknown until its next down.
void InputRouter::cancelAll() {
    if (mouseDown_) {
        mouseDown_ = false;
        dispatch(TouchPhase::Cancelled, kMouseTouch, mouseAt_);
    }
    for (const auto& [id, at] : fingerAt_) {
        dispatch(TouchPhase::Cancelled, id, at);
    }
    fingers_.clear();
    fingerAt_.clear();
    if (!leftHeld_.empty()) {
        leftHeld_.clear();
        dispatch(TouchPhase::Cancelled, kLeftKeyTouch, sidePoint(Side::Left));
    }
    if (!rightHeld_.empty()) {
        rightHeld_.clear();
        dispatch(TouchPhase::Cancelled, kRightKeyTouch, sidePoint(Side::Right));
    }
    triggersDown_.clear();  // pressed again, a trigger holds its half again
    if (!padsOnMiddle_.empty()) {
        padsOnMiddle_.clear();
        dispatch(TouchPhase::Cancelled, kPadMiddleTouch, middlePoint());
    }
}

// Counts touches, not holders: two fingers plus Left and A held together make 3.
size_t InputRouter::getTouchesDown() const {
    return (mouseDown_ ? 1 : 0) + fingerAt_.size() + (leftHeld_.empty() ? 0 : 1) +
           (rightHeld_.empty() ? 0 : 1) + (padsOnMiddle_.empty() ? 0 : 1);
}

// Sends one touch per call, so two fingers moving at once reach listeners as two separate lists.
void InputRouter::dispatch(TouchPhase phase, int id, Vec2 designPoint) {
    Touch touch;
    touch.id = id;
    touch.location = designPoint;
    Director::getInstance().getEventDispatcher().dispatchTouches(phase, {touch});
}

// Window coordinates become frame pixels first: at a scale of 2, (100, 50) is pixel (200, 100)
// before the Director converts it.
Vec2 InputRouter::toDesign(float windowX, float windowY) const {
    return Director::getInstance().frameToDesign({windowX * pixelScaleX_, windowY * pixelScaleY_});
}

// A quarter or three quarters across the visible area, at half its height. With origin (0, 0) and
// size 1536x2048 that is (384, 1024) or (1152, 1024); adding the origin keeps the point in view
// when the visible area starts elsewhere.
Vec2 InputRouter::sidePoint(Side side) const {
    const Director& director = Director::getInstance();
    const Vec2 origin = director.getVisibleOrigin();
    const Size size = director.getVisibleSize();
    const float fraction = side == Side::Left ? 0.25f : 0.75f;
    return {origin.x + size.width * fraction, origin.y + size.height * 0.5f};
}

Vec2 InputRouter::middlePoint() const {
    const Director& director = Director::getInstance();
    const Vec2 origin = director.getVisibleOrigin();
    const Size size = director.getVisibleSize();
    return {origin.x + size.width * 0.5f, origin.y + size.height * 0.5f};
}

}  // namespace engine
