/*
 * Turns the text of an input script into a list of timed commands and hands them out as run time
 * passes. loadInputScript checks the path and the size, reads the file and passes its text to
 * parseInputScript, which strips comments and blank lines and gives each line that is left to one
 * LineParser. Two things carry over from line to line: the clock, which waits push forward and
 * which stamps the commands, and the set of fingers that are down. The first bad line ends the
 * parse and no commands are returned. InputScriptPlayer then walks the finished list with an index
 * that only moves forward, so it needs times that never fall.
 */
#include "engine/platform/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "engine/core/Files.h"

namespace engine {
namespace {

constexpr double kLongestWait = 3600;  // a longer wait is a typo, not a test
// The runner uses script fingers as touch ids unchanged; this bound keeps them below the ids 1001
// to 1003 that InputRouter gives to keys and the pad.
constexpr int kHighestFinger = 999;

// Joins pieces of a message (appending, which also keeps GCC 12's -Wrestrict quiet).
template <class... Parts>
std::string say(const Parts&... parts) {
    // Numbers must go through std::to_string first: += on a string would take an int as a single
    // character.
    std::string out;
    ((out += parts), ...);
    return out;
}

// Bytes of the script as they may be shown in a message: anything but printable ASCII as \xNN.
std::string escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        // Where char is signed, a byte such as 0xC3 would be negative, fail to compare as intended
        // and print as more than two hex digits.
        const auto byte = static_cast<unsigned char>(c);
        // The backslash is escaped too (as \x5c), so a \xNN in a message always stands for one
        // byte and never for four typed characters.
        if (byte >= 0x20 && byte < 0x7f && c != '\\') {
            out += c;
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", byte);
            out += hex;
        }
    }
    return out;
}

// Dropping '\r' lets scripts with CRLF line ends parse like the others.
std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// The words are views into the caller's text and must not outlive it. Runs of blanks give no empty
// words.
std::vector<std::string_view> splitWords(std::string_view s) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) {
            ++i;
        }
        const size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t') {
            ++i;
        }
        if (i > start) {
            words.push_back(s.substr(start, i - start));
        }
    }
    return words;
}

// The whole word must be a number: "1.5s" is refused. So are "inf" and "nan", which both readers
// accept; a NaN would slip past the range checks on 'wait', since every comparison with it is
// false.
std::optional<double> parseNumber(std::string_view word) {
#ifdef __EMSCRIPTEN__
    // The page's C++ library reads no floating-point numbers with from_chars.
    const std::string text(word);
    char* stop = nullptr;
    const double read = std::strtod(text.c_str(), &stop);
    if (text.empty() || stop != text.c_str() + text.size() || !std::isfinite(read)) {
        return std::nullopt;
    }
    return read;
#else
    double value = 0;
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
#endif
}

// "1.5" stops at the dot and is refused; "-1" reads as a number and fails the range check.
std::optional<int> parseFinger(std::string_view word) {
    int value = 0;
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, value);
    if (ec != std::errc() || ptr != end || value < 0 || value > kHighestFinger) {
        return std::nullopt;
    }
    return value;
}

// Reads one script line into `out`; answers what is wrong, or an empty string.
class LineParser {
public:
    // A command takes the clock as it stands at its line, and only 'wait' moves it. "wait 0.5",
    // "tap 10 20", "wait 1", "back" put the tap at 0.5 and the back key at 1.5. `out` grows only
    // when the line is good.
    std::string parse(std::string_view line, int lineNumber, double& clock,
                      std::vector<ScriptCommand>& out) {
        const auto words = splitWords(line);
        // Needs at least one word; parseInputScript skips lines that are empty after trimming.
        const std::string_view verb = words.front();
        ScriptCommand command;
        command.time = clock;
        command.line = lineNumber;

        if (verb == "wait") {
            if (words.size() != 2) {
                return "'wait' takes one value, the seconds to wait";
            }
            const auto seconds = parseNumber(words[1]);
            if (!seconds || *seconds < 0) {
                return say("'wait' needs a number of seconds of 0 or more, not '", words[1], "'");
            }
            if (*seconds > kLongestWait) {
                return "'wait' of more than an hour";
            }
            clock += *seconds;
            // Exactly the limit still passes: four waits of 3600 s make 14400, and a further
            // second is refused.
            if (clock > kLongestScript) {
                return say("the waits add up to more than ",
                           std::to_string(static_cast<int>(kLongestScript / 3600)),
                           " hours of run time");
            }
            return {};
        }
        if (verb == "tap") {
            if (std::string e = readPosition(words, 1, command); !e.empty()) {
                return e;
            }
            // A tap goes down and up in one command, so it checks `down_` but leaves no mark
            // there.
            if (down_.count(0) != 0) {
                return "'tap' uses finger 0, which is already down";
            }
            command.kind = ScriptCommand::Kind::Tap;
            out.push_back(command);
            return {};
        }
        if (verb == "down" || verb == "move" || verb == "up" || verb == "cancel") {
            // Checked before words[1] is read, and so that the message can mention the finger id.
            if (words.size() != 4) {
                return say("'", verb, "' takes a finger id and X Y");
            }
            const auto finger = parseFinger(words[1]);
            if (!finger) {
                return say("finger id must be a whole number from 0 to ",
                           std::to_string(kHighestFinger), ", not '", words[1], "'");
            }
            if (std::string e = readPosition(words, 2, command); !e.empty()) {
                return e;
            }
            command.finger = *finger;
            const bool isDown = down_.count(*finger) != 0;
            if (verb == "down") {
                if (isDown) {
                    return say("finger ", std::to_string(*finger), " is already down");
                }
                down_.insert(*finger);
                command.kind = ScriptCommand::Kind::Down;
            } else {
                if (!isDown) {
                    return say("finger ", std::to_string(*finger), " is not down");
                }
                if (verb == "up" || verb == "cancel") {
                    down_.erase(*finger);
                    command.kind =
                        verb == "up" ? ScriptCommand::Kind::Up : ScriptCommand::Kind::Cancel;
                } else {
                    command.kind = ScriptCommand::Kind::Move;
                }
            }
            out.push_back(command);
            return {};
        }
        if (verb == "back" || verb == "background" || verb == "foreground") {
            if (words.size() != 1) {
                return say("'", verb, "' takes no values");
            }
            command.kind = verb == "back"         ? ScriptCommand::Kind::Back
                           : verb == "background" ? ScriptCommand::Kind::Background
                                                  : ScriptCommand::Kind::Foreground;
            out.push_back(command);
            return {};
        }
        if (verb == "screenshot") {
            // The file is the rest of the line, so names with spaces work.
            const std::string_view file = trim(line.substr(line.find(verb) + verb.size()));
            if (file.empty()) {
                return "'screenshot' needs a file name";
            }
            command.kind = ScriptCommand::Kind::Screenshot;
            command.file = std::string(file);
            out.push_back(command);
            return {};
        }
        return say("unknown command '", verb, "'");
    }

private:
    // `first` is the index of X: 1 for 'tap', 2 after a finger id. The position is set only when
    // both numbers are good.
    static std::string readPosition(const std::vector<std::string_view>& words, size_t first,
                                    ScriptCommand& command) {
        if (words.size() != first + 2) {
            return say("'", words.front(), "' needs X and Y",
                       words.size() > first + 2 ? " and nothing more" : "");
        }
        const auto x = parseNumber(words[first]);
        const auto y = parseNumber(words[first + 1]);
        if (!x || !y) {
            return say("X and Y must be numbers, not '", words[first], " ", words[first + 1], "'");
        }
        command.position = {static_cast<float>(*x), static_cast<float>(*y)};
        return {};
    }

    // Fingers down at the current line. It lives as long as the parser, so one parser must see all
    // the lines of a script, in order.
    std::set<int> down_;
};

}  // namespace

std::optional<InputScript> parseInputScript(std::string_view text, std::string& error) {
    if (text.size() > kLargestScript) {
        error = say("line 1: the script is larger than ", std::to_string(kLargestScript >> 20),
                    " MiB, the most a script may be");
        return std::nullopt;
    }
    InputScript script;
    LineParser parser;
    double clock = 0;
    int lineNumber = 0;
    size_t pos = 0;
    // With `<=` the text after the last newline, even if empty, counts as a line. For "a\nb" (size
    // 3) `pos` goes 0, 2, 4 and the loop ends; an empty text gives a script with no commands and
    // length 0.
    while (pos <= text.size()) {
        const size_t end = std::min(text.find('\n', pos), text.size());
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Blank and comment lines count too, so the number matches the one in a text editor.
        ++lineNumber;
        // A '#' cuts the line even inside a word, so a screenshot's file name cannot hold one.
        if (const auto hash = line.find('#'); hash != std::string_view::npos) {
            line = line.substr(0, hash);
        }
        line = trim(line);
        if (line.empty()) {
            continue;
        }
        if (std::string problem = parser.parse(line, lineNumber, clock, script.commands);
            !problem.empty()) {
            error = say("line ", std::to_string(lineNumber), ": ", escaped(problem));
            return std::nullopt;
        }
    }
    // Waits after the last command count: "tap 1 1" then "wait 2" has length 2.
    script.length = clock;
    return script;
}

std::optional<InputScript> loadInputScript(const std::string& path, std::string& error) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (std::filesystem::is_directory(status)) {
        error = say(escaped(path), ": is a folder, not a script");
        return std::nullopt;
    }
    // Refuses missing paths and also pipes and devices, before anything tries to read them.
    if (!std::filesystem::is_regular_file(status)) {
        error = say(escaped(path), ": cannot be read",
                    ec ? say(" (", ec.message(), ")") : std::string());
        return std::nullopt;
    }
    // Checked before reading, so an oversized file is not loaded. If the size cannot be told,
    // file_size gives the largest value of its type and the file is refused here too.
    if (std::filesystem::file_size(path, ec) > kLargestScript) {
        error = say(escaped(path), ": is larger than ", std::to_string(kLargestScript >> 20),
                    " MiB, the most a script may be");
        return std::nullopt;
    }
    const auto text = files::readFile(path);
    if (!text) {
        error = say(escaped(path), ": cannot be read");
        return std::nullopt;
    }
    std::string problem;
    auto script = parseInputScript(*text, problem);
    if (!script) {
        // "line N: ..." becomes "path:N: ..."
        error = say(escaped(path), ":", problem.substr(std::string_view("line ").size()));
        return std::nullopt;
    }
    return script;
}

// ===== player =====

InputScriptPlayer::InputScriptPlayer(InputScript script) : script_(std::move(script)) {}

namespace {
// Run time is a sum of frame steps; a command due at 1.0 s must not slip a frame because the
// steps added up to 0.99999.
constexpr double kTimeSlack = 1e-6;
}  // namespace

// Everything due since the last call comes out together, so a long frame skips nothing. With a
// screenshot and a tap both at 1.0, the first call ends with the screenshot and the tap waits for
// the next call, whatever its own time says.
std::vector<ScriptCommand> InputScriptPlayer::takeDue(double now) {
    std::vector<ScriptCommand> due;
    while (next_ < script_.commands.size() && script_.commands[next_].time <= now + kTimeSlack) {
        due.push_back(script_.commands[next_++]);
        if (due.back().kind == ScriptCommand::Kind::Screenshot) {
            break;
        }
    }
    return due;
}

// Both halves matter: a closing wait keeps the run going after the last command, and a command
// held back behind a screenshot keeps it going after the length is reached.
bool InputScriptPlayer::isFinished(double now) const {
    return next_ >= script_.commands.size() && now + kTimeSlack >= script_.length;
}

}  // namespace engine
