#pragma once
// Timed input read from a text file (--script FILE): one command a line, `#` starts a comment.
//
//   wait S            let S seconds pass
//   tap X Y           finger 0 down and up at (X, Y)
//   down ID X Y       finger ID down
//   move ID X Y       finger ID moves
//   up ID X Y         finger ID lifts
//   cancel ID X Y     finger ID is taken away without lifting (the window lost the focus)
//   back              the back key
//   background        the application goes to the background
//   foreground        and comes back
//   screenshot FILE   write the current frame as PNG
//
// Positions are design points (y up). Times are seconds of run time from the start. The parser
// checks the whole script before anything runs, so a bad line never leaves a run half done. A
// script is at most kLargestScript bytes and its waits add up to at most kLongestScript seconds;
// messages show the script's bytes other than printable ASCII as \xNN.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

inline constexpr double kLongestScript = 4 * 3600;  // seconds of run time
inline constexpr size_t kLargestScript = 4u << 20;  // bytes

struct ScriptCommand {
    enum class Kind { Tap, Down, Move, Up, Cancel, Back, Background, Foreground, Screenshot };

    Kind kind = Kind::Tap;
    double time = 0;   // when it happens, seconds from the start
    int finger = 0;    // Tap uses finger 0
    Vec2 position;     // design points
    std::string file;  // Screenshot
    int line = 0;      // where it came from, for messages
};

struct InputScript {
    std::vector<ScriptCommand> commands;  // in the order they happen
    double length = 0;                    // the time the script ends (its waits added up)
};

// Parses a whole script. On a bad line answers nothing and sets `error` to
// "line N: what is wrong".
std::optional<InputScript> parseInputScript(std::string_view text, std::string& error);

// Reads and parses a script file; errors name the file ("path:N: what is wrong").
std::optional<InputScript> loadInputScript(const std::string& path, std::string& error);

// Hands out the commands of a script as run time passes.
class InputScriptPlayer {
public:
    explicit InputScriptPlayer(InputScript script);

    // The commands due at `now` that have not been handed out yet, in order. Stops after a
    // screenshot so that it captures exactly what came before it; the rest follow on the next
    // call.
    std::vector<ScriptCommand> takeDue(double now);

    // Every command handed out and the script's length reached.
    bool isFinished(double now) const;
    double getLength() const { return script_.length; }

private:
    InputScript script_;
    size_t next_ = 0;
};

}  // namespace engine
