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
};

// Parses argv. On a mistake answers nothing and sets `error` to one line saying what is wrong.
std::optional<RunOptions> parseCommandLine(int argc, char** argv, std::string& error);

// The text of --help.
std::string commandLineHelp();

// Runs the application until it ends: answers the process exit code (0 when all went well;
// non-zero when the script is bad, launching failed or a screenshot could not be written).
int runApplication(Application& app, const RunOptions& options);

}  // namespace engine
