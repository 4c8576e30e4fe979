#include "engine/platform/InputRecorder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <set>

#include "engine/core/Log.h"

namespace engine {

InputRecorder::~InputRecorder() {
    close();
}

bool InputRecorder::open(const std::string& path) {
    close();
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        engine::log("record: cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    path_ = path;
    now_ = written_ = 0;
    fingers_.clear();
    lastAt_.clear();
    std::fputs("# Input recorded by giant-guard --record; replay it with --script.\n", file_);
    std::fflush(file_);
    return true;
}

void InputRecorder::close() {
    if (!file_) {
        return;
    }
    for (const auto& [touchId, finger] : fingers_) {
        touchLine("up", finger, lastAt_[finger]);
    }
    fingers_.clear();
    std::fclose(file_);
    file_ = nullptr;
    engine::log("record: input written to %s", path_.c_str());
}

void InputRecorder::line(const std::string& text) {
    if (!file_) {
        return;
    }
    if (now_ > written_) {
        char wait[64];
        std::snprintf(wait, sizeof wait, "wait %.7f\n", now_ - written_);
        // The script's clock adds up the values as the parser reads them back.
        written_ += std::strtod(wait + 5, nullptr);
        std::fputs(wait, file_);
    }
    std::fputs(text.c_str(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
}

void InputRecorder::touchLine(const char* verb, int finger, Vec2 at) {
    char text[128];
    // Nine significant digits give back every float exactly.
    std::snprintf(text, sizeof text, "%s %d %.9g %.9g", verb, finger, static_cast<double>(at.x),
                  static_cast<double>(at.y));
    line(text);
}

int InputRecorder::fingerFor(int touchId, bool starting) {
    if (const auto it = fingers_.find(touchId); it != fingers_.end()) {
        return it->second;
    }
    if (!starting) {
        return -1;
    }
    std::set<int> used;
    for (const auto& entry : fingers_) {
        used.insert(entry.second);
    }
    int finger = 0;
    while (used.count(finger) != 0) {
        ++finger;
    }
    fingers_[touchId] = finger;
    return finger;
}

void InputRecorder::touches(TouchPhase phase, const std::vector<Touch>& touches) {
    for (const Touch& touch : touches) {
        const bool starting = phase == TouchPhase::Began;
        const int known = fingerFor(touch.id, false);
        if (starting && known >= 0) {
            // A second down of a finger already down: the dispatcher treats it as a fresh
            // touch, and so does the script.
            touchLine("up", known, lastAt_[known]);
            fingers_.erase(touch.id);
        }
        const int finger = fingerFor(touch.id, starting);
        if (finger < 0) {
            // A move or lift of a finger that never went down: the game ignores it, and a
            // script cannot say it.
            continue;
        }
        lastAt_[finger] = touch.location;
        switch (phase) {
            case TouchPhase::Began:
                touchLine("down", finger, touch.location);
                break;
            case TouchPhase::Moved:
                touchLine("move", finger, touch.location);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Cancelled:
                touchLine(phase == TouchPhase::Ended ? "up" : "cancel", finger, touch.location);
                fingers_.erase(touch.id);
                break;
        }
    }
}

void InputRecorder::key(KeyCode key, bool pressed) {
    // The script's back key is a press and a release; the game acts on the release.
    if (key == KeyCode::Back && !pressed) {
        line("back");
    }
}

}  // namespace engine
