#pragma once
// The desktop application around the game: the command line, then the window (or an off-screen
// surface), the main loop, input, lifecycle and sound.
//
//   int main(int argc, char** argv) {
//       std::string error;
//       const auto options = engine::parseCommandLine(argc, argv, error);
//       if (!options) { fprintf(stderr, "%s\n%s", error.c_str(),
//       engine::commandLineHelp().c_str()); return 2; } if (options->help) {
//       fputs(engine::commandLineHelp().c_str(), stdout); return 0; } AppLifecycle app; return
//       engine::runApplication(app, *options);
//   }

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Application.h"

namespace engine {

struct RunOptions {
    std::string dataDir;           // --data-dir: empty = the default writable directory
    std::string lang;              // --lang: two letters; empty = from the environment
    std::optional<uint64_t> seed;  // --seed: none = seeded from the clock
    int windowWidth = 768;         // --window WxH, in pixels (also the headless surface)
    int windowHeight = 1024;
    bool headless = false;      // --headless: off-screen, fixed frame steps, no display
    std::optional<int> frames;  // --frames N: run (at least) N frames, then end
    std::string screenshot;     // --screenshot FILE: PNG of the last frame
    std::string script;         // --script FILE: timed input
    bool help = false;          // --help
    // The simulated rewarded videos of the desktop services.
    std::optional<bool> videoAvailable;    // --video-available yes|no
    std::string videoOutcome = "watched";  // --video-outcome watched|closed
    bool autoplay = false;                 // --autoplay: the game plays itself
    std::string record;                    // --record FILE: the run's input as a script
    bool stats = true;                     // --stats on|off: the frame-statistics overlay
    std::string pack = "auto";             // --pack full|half|auto: which pictures are read
    std::string controls = "auto";         // --controls touch|mouse|auto: what the texts name
};

// A player inside the binary (--autoplay): asked once a frame, after the frame's events and
// before its update, to send its touches and keys through the Director's event dispatcher.
class InputSource {
public:
    virtual ~InputSource() = default;
    // `now`: the run time of the frame about to be updated.
    virtual void step(double now) = 0;
};
using InputSourceFactory = std::function<std::unique_ptr<InputSource>()>;

// Parses argv. On a mistake answers nothing and sets `error` to one line saying what is wrong.
std::optional<RunOptions> parseCommandLine(int argc, char** argv, std::string& error);

// The text of --help.
std::string commandLineHelp();

// Runs the application until it ends: answers the process exit code (0 when all went well;
// non-zero when the script is bad, launching failed or a screenshot could not be written).
// With --autoplay, `autoplay` makes the player once the application has launched.
int runApplication(Application& app, const RunOptions& options,
                   const InputSourceFactory& autoplay = {});

}  // namespace engine
