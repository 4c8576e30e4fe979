// Giant Guard on the desktop: the command line, the save, the platform services, then the game.
#include <cstdio>

#include "app/AppLifecycle.h"
#include "engine/platform/Runner.h"

int main(int argc, char** argv) {
    std::string error;
    const auto options = engine::parseCommandLine(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "%s\n\n%s", error.c_str(), engine::commandLineHelp().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(engine::commandLineHelp().c_str(), stdout);
        return 0;
    }
    AppLifecycle app;
    return engine::runApplication(app, *options);
}
