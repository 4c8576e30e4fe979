#include "engine/platform/Input.h"

#include <SDL.h>

#include <optional>

#include "engine/core/Device.h"
#include "engine/core/Director.h"

namespace engine {
namespace {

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

}  // namespace

void InputRouter::setPixelScale(float sx, float sy) {
    pixelScaleX_ = sx > 0 ? sx : 1;
    pixelScaleY_ = sy > 0 ? sy : 1;
}

bool InputRouter::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touch screens also send made-up mouse events; the fingers are handled below.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
                return false;
            }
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
            if (event.key.repeat != 0) {
                return true;  // a held key is one press
            }
            const SDL_Keycode key = event.key.keysym.sym;
            if (pressed && (key == SDLK_LEFT || key == SDLK_a || key == SDLK_RIGHT || key == SDLK_d)) {
                device::setControls(device::Controls::MouseAndKeys);
            }
            if (key == SDLK_LEFT || key == SDLK_a) {
                sideKey(Side::Left, key, pressed);
                return true;
            }
            if (key == SDLK_RIGHT || key == SDLK_d) {
                sideKey(Side::Right, key, pressed);
                return true;
            }
            if (const auto code = keyCodeFor(key)) {
                Director::getInstance().getEventDispatcher().dispatchKey(*code, pressed);
                return true;
            }
            return false;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                cancelAll();
            }
            return false;
        default:
            return false;
    }
}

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
    mouseAt_ = at;
    dispatch(phase, kMouseTouch, at);
}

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
    const int id = fingers_[fingerId];
    fingerAt_[id] = at;
    dispatch(phase, id, at);
    if (phase == TouchPhase::Ended) {
        fingers_.erase(fingerId);
        fingerAt_.erase(id);
    }
}

void InputRouter::sideKey(Side side, int keycode, bool pressed) {
    std::set<int>& held = side == Side::Left ? leftKeys_ : rightKeys_;
    const int id = side == Side::Left ? kLeftKeyTouch : kRightKeyTouch;
    const bool wasDown = !held.empty();
    if (pressed) {
        held.insert(keycode);
    } else {
        held.erase(keycode);
    }
    const bool isDown = !held.empty();
    if (isDown && !wasDown) {
        dispatch(TouchPhase::Began, id, sidePoint(side));
    } else if (!isDown && wasDown) {
        dispatch(TouchPhase::Ended, id, sidePoint(side));
    }
}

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
    if (!leftKeys_.empty()) {
        leftKeys_.clear();
        dispatch(TouchPhase::Cancelled, kLeftKeyTouch, sidePoint(Side::Left));
    }
    if (!rightKeys_.empty()) {
        rightKeys_.clear();
        dispatch(TouchPhase::Cancelled, kRightKeyTouch, sidePoint(Side::Right));
    }
}

size_t InputRouter::getTouchesDown() const {
    return (mouseDown_ ? 1 : 0) + fingerAt_.size() + (leftKeys_.empty() ? 0 : 1) +
           (rightKeys_.empty() ? 0 : 1);
}

void InputRouter::dispatch(TouchPhase phase, int id, Vec2 designPoint) {
    Touch touch;
    touch.id = id;
    touch.location = designPoint;
    Director::getInstance().getEventDispatcher().dispatchTouches(phase, {touch});
}

Vec2 InputRouter::toDesign(float windowX, float windowY) const {
    return Director::getInstance().frameToDesign({windowX * pixelScaleX_, windowY * pixelScaleY_});
}

Vec2 InputRouter::sidePoint(Side side) const {
    const Director& director = Director::getInstance();
    const Vec2 origin = director.getVisibleOrigin();
    const Size size = director.getVisibleSize();
    const float fraction = side == Side::Left ? 0.25f : 0.75f;
    return {origin.x + size.width * fraction, origin.y + size.height * 0.5f};
}

}  // namespace engine
