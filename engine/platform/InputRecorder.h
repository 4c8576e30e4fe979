#pragma once
// Writes the input of a run as an input script (--record FILE): every touch and back key the
// game receives, and the trips to the background, with waits in run time between them, so that
// a game played in a window can be replayed headless with --script and the same --seed.
//
// Touch ids become script fingers (the lowest free one from 0), positions keep every digit of
// their design-point value, and each line is flushed as it is written: a run that is killed
// keeps what it had recorded.

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/core/EventDispatcher.h"

namespace engine {

class InputRecorder {
public:
    InputRecorder() = default;
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Starts a new script at `path`; false, with a log line, when it cannot be written.
    bool open(const std::string& path);
    bool isOpen() const { return file_ != nullptr; }

    // The run time of the frame whose input comes next.
    void setTime(double now) { now_ = now; }

    void touches(TouchPhase phase, const std::vector<Touch>& touches);
    void key(KeyCode key, bool pressed);
    void background() { line("background"); }
    void foreground() { line("foreground"); }

    // Lifts the fingers still down (so that the script stays well formed) and closes the file.
    void close();

private:
    void line(const std::string& text);
    void touchLine(const char* verb, int finger, Vec2 at);
    int fingerFor(int touchId, bool starting);

    std::FILE* file_ = nullptr;
    std::string path_;
    double now_ = 0;
    double written_ = 0;          // the script's clock: the sum of the waits written so far
    std::map<int, int> fingers_;  // touch id -> script finger
    std::map<int, Vec2> lastAt_;  // script finger -> last position
};

}  // namespace engine
