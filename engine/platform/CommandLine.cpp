// The command line of the desktop game: RunOptions from argv, and the --help text.

#include <cctype>
#include <charconv>
#include <string_view>

#include "engine/platform/Runner.h"

namespace engine {
namespace {

// Inclusive limit for each side of the window. The --window error message prints this constant, so
// a change here carries over to the text.
constexpr int kLargestWindow = 16384;
// Sits well inside int: --frames 2000000000 parses as an int and is then turned down by this
// limit, while 3000000000 already fails in parseWhole.
constexpr int kMostFrames = 100'000'000;

// Accepts text only when the number fills it from end to end. from_chars skips no spaces and takes
// no plus sign, so "12" passes while "12px", " 12" and "+12" fail. A value too large for T comes
// back as an error in ec, not as a wrapped number. T decides about minus: an int reads "-5", an
// unsigned type refuses it.
template <class T>
bool parseWhole(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // Without the ptr test "12px" would count as 12, since from_chars stops quietly at the first
    // character it cannot use.
    return ec == std::errc() && ptr == end && !text.empty();
}

// Splits at the first x of either case and needs a whole number on both sides: "800X600" gives 800
// and 600. In "800x600x2" the height text is "600x2", which parseWhole refuses for its tail;
// "800x" fails on the empty height.
bool parseWindowSize(std::string_view text, int& width, int& height) {
    const auto x = text.find_first_of("xX");
    if (x == std::string_view::npos) {
        return false;
    }
    // Parsed into locals first, so width and height keep their earlier values on every failing
    // path.
    int w = 0;
    int h = 0;
    if (!parseWhole(text.substr(0, x), w) || !parseWhole(text.substr(x + 1), h)) {
        return false;
    }
    // parseWhole lets negative ints through, so this test is what stops "-5x600" as well as
    // "0x600".
    if (w < 1 || h < 1 || w > kLargestWindow || h > kLargestWindow) {
        return false;
    }
    width = w;
    height = h;
    return true;
}

// Checks the form only: "EN" and "zz" pass too, and the case is left as typed. The casts matter
// because isalpha is undefined for negative values, which a plain char can hold for bytes above
// 127.
bool isTwoLetters(std::string_view code) {
    return code.size() == 2 && std::isalpha(static_cast<unsigned char>(code[0])) &&
           std::isalpha(static_cast<unsigned char>(code[1]));
}

// Three answers: true, false, or nullopt for a word it does not know. Callers must test the
// optional before its value, since "no" gives an optional that is present and holds false. The
// words are matched exactly, so "Yes" is unknown.
std::optional<bool> parseYesNo(std::string_view text) {
    if (text == "yes" || text == "true" || text == "1" || text == "on") {
        return true;
    }
    if (text == "no" || text == "false" || text == "0" || text == "off") {
        return false;
    }
    return std::nullopt;
}

}  // namespace

// Goes through the arguments once, left to right. The first bad one ends the parse with nullopt
// and a message in error; on success error is not touched. An option given twice keeps the later
// value: "--seed 1 --seed 2" ends with 2. Options are not checked against each other here.
std::optional<RunOptions> parseCommandLine(int argc, char** argv, std::string& error) {
    RunOptions options;
    // Starts at 1 because argv[0] is the program's name.
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::string_view value;
        bool hasInlineValue = false;
        // Cuts "--window=800x600" into the name "--window" and the value "800x600" before the
        // names are compared. Only the first equals sign counts, so "--script=a=b.txt" names the
        // file "a=b.txt". Arguments without the double dash are not cut, which leaves "-h=1" to
        // end as an unknown option.
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasInlineValue = true;
        }
        // Takes the option's value: "--opt=value" or "--opt value".
        const auto takeValue = [&](std::string_view& out) {
            // A flag of its own is needed because "--data-dir=" does bring a value, an empty one.
            // Judged by emptiness, it would swallow the next argument instead.
            if (hasInlineValue) {
                out = value;
                return true;
            }
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            // Moves the loop's own index, so the value is not read again as an option. The next
            // argument is taken whatever it looks like: "--seed -5" reaches the seed check and
            // gets that message, not "unknown option -5".
            out = argv[++i];
            return true;
        };
        // For switches that stand alone: "--headless=no" is refused with a message, where ignoring
        // the value would turn headless on against the user's words.
        const auto noValue = [&] {
            if (hasInlineValue) {
                error = std::string(arg) + " takes no value";
                return false;
            }
            return true;
        };

        // Receives what takeValue finds. It is a view into argv, so no text is copied until an
        // option or a message stores it.
        std::string_view v;
        if (arg == "--help" || arg == "-h") {
            if (!noValue()) {
                return std::nullopt;
            }
            // Parsing goes on after --help, so a bad argument later on the line still gives an
            // error instead of the help.
            options.help = true;
        } else if (arg == "--headless") {
            if (!noValue()) {
                return std::nullopt;
            }
            options.headless = true;
        } else if (arg == "--data-dir") {
            if (!takeValue(v)) {
                return std::nullopt;
            }
            // takeValue succeeds on an empty value, from "--data-dir=" or a quoted empty argument,
            // so options that need a name test for it themselves.
            if (v.empty()) {
                error = "--data-dir needs a directory";
                return std::nullopt;
            }
            options.dataDir = v;
        } else if (arg == "--lang") {
            if (!takeValue(v)) {
                return std::nullopt;
            }
            if (!isTwoLetters(v)) {
                error = "--lang needs a two-letter language code such as en or ru, not '" +
                        std::string(v) + "'";
                return std::nullopt;
            }
            options.lang = v;
        } else if (arg == "--seed") {
            if (!takeValue(v)) {
                return std::nullopt;
            }
            // Unsigned and 64 bits wide: 0 to 18446744073709551615 are accepted, and a minus sign
            // fails in parseWhole.
            uint64_t seed = 0;
            if (!parseWhole(v, seed)) {
                error = "--seed needs a whole number of 0 or more, not '" + std::string(v) + "'";
                return std::nullopt;
            }
            options.seed = seed;
        } else if (arg == "--window") {
            if (!takeValue(v)) {
                return std::nullopt;
            }
            // Passing the option fields directly is fine because parseWindowSize writes them only
            // when the whole size is valid.
            if (!parseWindowSize(v, options.windowWidth, options.windowHeight)) {
                error = "--window needs WIDTHxHEIGHT in pixels (1 to " +
                        std::to_string(kLargestWindow) + "), such as 768x1024, not '" +
                        std::string(v) + "'";
                return std::nullopt;
            }
        } else if (arg == "--frames") {
            if (!takeValue(v)) {
                return std::nullopt;
            }
            int frames = 0;
            // The order counts: frames has a meaningful value to compare only after parseWhole has
            // succeeded.
            if (!parseWhole(v, frames) || frames < 1 || frames > kMostFrames) {
                error = "--frames needs a whole number of 1 or more, not '" + std::string(v) + "'";
                return std::nullopt;
            }
            options.frames = frames;
        } else if (arg == "--screenshot") {
            if (!takeValue(v)) {
                return std::nullopt;
            }
            if (v.empty()) {
                error = "--screenshot needs a file name";
                return std::nullopt;
            }
            options.screenshot = v;
        } else if (arg == "--script") {
            if (!takeValue(v)) {
                return std::nullopt;
            }
            if (v.empty()) {
                error = "--script needs a file name";
                return std::nullopt;
            }
            options.script = v;
        } else if (arg == "--video-available") {
            if (!takeValue(v)) {
                return std::nullopt;
            }
            const auto yes = parseYesNo(v);
            // Tests whether the word was understood, not whether it meant yes; "no" passes here
            // and stores false below.
            if (!yes) {
                error = "--video-available needs yes or no, not '" + std::string(v) + "'";
                return std::nullopt;
            }
            options.videoAvailable = *yes;
        } else if (arg == "--video-outcome") {
            if (!takeValue(v)) {
                return std::nullopt;
            }
            // Matched exactly, so code that reads videoOutcome meets one of these two words
            // whenever the option was given.
            if (v != "watched" && v != "closed") {
                error = "--video-outcome needs watched or closed, not '" + std::string(v) + "'";
                return std::nullopt;
            }
            options.videoOutcome = v;
        } else if (arg == "--record") {
            if (!takeValue(v)) {
                return std::nullopt;
            }
            if (v.empty()) {
                error = "--record needs a file name";
                return std::nullopt;
            }
            options.record = v;
        } else if (arg == "--stats") {
            if (!takeValue(v)) {
                return std::nullopt;
            }
            // Shares parseYesNo with --video-available, so "yes" and "1" work here as well as the
            // "on" and "off" the message names.
            const auto on = parseYesNo(v);
            if (!on) {
                error = "--stats needs on or off, not '" + std::string(v) + "'";
                return std::nullopt;
            }
            options.stats = *on;
        } else if (arg == "--pack") {
            if (!takeValue(v)) {
                return std::nullopt;
            }
            const std::string pack(v);
            // "auto" is stored as a word and not resolved here; the window size may still change
            // with a later --window.
            if (pack != "full" && pack != "half" && pack != "auto") {
                error = "--pack needs full, half or auto, not '" + pack + "'";
                return std::nullopt;
            }
            options.pack = pack;
        } else if (arg == "--controls") {
            if (!takeValue(v)) {
                return std::nullopt;
            }
            const std::string controls(v);
            // As with --pack, "auto" passes through unresolved.
            if (controls != "touch" && controls != "mouse" && controls != "auto") {
                error = "--controls needs touch, mouse or auto, not '" + controls + "'";
                return std::nullopt;
            }
            options.controls = controls;
        } else if (arg == "--autoplay") {
            if (!noValue()) {
                return std::nullopt;
            }
            options.autoplay = true;
        } else if (arg.starts_with("-")) {
            // Has to stay behind all the known names, because they begin with a dash too. A single
            // "-" also ends here.
            error = "unknown option " + std::string(arg);
            return std::nullopt;
        } else {
            // There are no positional arguments, so a stray word is an error. This also catches a
            // value too many, as in "--window 800 600", although there "800" fails first for want
            // of an x.
            error = "unexpected argument '" + std::string(arg) + "'";
            return std::nullopt;
        }
    }
    return options;
}

// The text is fixed and written by hand: names, defaults and accepted words have to be kept in
// step with parseCommandLine, since neither is built from the other.
std::string commandLineHelp() {
    // A raw string: line breaks and quotes are printed as they stand, and a closing parenthesis
    // directly followed by a double quote would end it early.
    return R"(Usage: giant-guard [options]

  --data-dir DIR        where the save, analytics and screenshots go
                        (default: $XDG_DATA_HOME/giant-guard or ~/.local/share/giant-guard)
  --lang CODE           two-letter language code (en, ru); default: from LC_ALL, LC_MESSAGES, LANG
  --seed N              seed of the random source; the same seed and script give the same run
                        (default: from the clock, written to the log)
  --window WxH          window size in pixels (default 768x1024); also the headless surface
  --headless            no window: an off-screen surface, frames stepped at a fixed 1/60 s
  --frames N            run N frames, then end (with a script too); headless without it, a
                        run lasts as long as its script, or one frame
  --screenshot FILE     write the last frame as PNG to FILE (relative to the working directory)
  --script FILE         play timed input from FILE (see below); a bad line stops before the run
  --video-available yes|no     whether a simulated rewarded video is on offer
  --video-outcome watched|closed   how a simulated rewarded video ends (default watched)
  --autoplay            the game plays itself through the same touches and keys as a player,
                        until --frames or the window closes
  --record FILE         write the input of this run as a script for --script; a window then
                        steps at a fixed 1/60 s, so the replay with the same --seed is the same run
  --stats on|off        the frame-statistics overlay (default on); its FPS and MS figures are
                        measured on the machine's clock, so headless pictures with it on differ
                        from run to run there: use --stats off for byte-identical runs
  --pack full|half|auto the pictures: drawn at the full design size, at half of it, or
                        (auto, the default) half when the window is at most half the design
                        size (1536 x 2048), as the default 768x1024 and headless are
  --controls touch|mouse|auto   what the tutorial's texts name first: fingers, or the mouse
                        and keys (auto, the default: a window without a touch screen names the
                        mouse and keys, headless names fingers); the first event of the other
                        kind switches
  --help                this text

Script: one command a line, '#' starts a comment; positions are design points (1536 x 2048,
y up, (0, 0) bottom-left); time is run time. A script is a file of at most 4 MiB whose waits
add up to at most 4 hours; a longer one, a folder or an unreadable file stops before the run.
  wait S            let S seconds pass
  tap X Y           finger 0 down and up at (X, Y)
  down ID X Y       finger ID down
  move ID X Y       finger ID moves
  up ID X Y         finger ID lifts
  cancel ID X Y     finger ID is taken away without lifting (the window lost the focus)
  back              the back key
  background        the application goes to the background
  foreground        and comes back
  screenshot FILE   write the current frame as PNG

Controls: mouse = one finger; touch screen = many fingers; Left arrow or A = a finger on the
left half, Right arrow or D = a finger on the right half; Escape or Backspace = the back key.
Game controller: left shoulder or trigger = a finger on the left half, right shoulder or trigger
= the right half (both held, one let go = the super power's two fingers); A = a tap in the
middle (starts a run from the menu); B or Back = the back key. The menus' buttons take the mouse
and touches.
Minimising the window sends the game to the background; restoring it brings it back.

Environment: GG_RESOURCES overrides the resource folder (default: "resources" beside the
program); without a resource folder the game does not start (status 1).

Save: one copy of the game at a time writes a data folder; a second one plays on a copy of the
save and keeps its progress in memory. When the save cannot be written (a full disk, a
read-only folder) the game says so on the main menu and tries again every few seconds.
)";
}

}  // namespace engine
