// Giant Guard on the desktop: the command line, the save, the platform services, then the game.
#include <cstdio>
#include <memory>

#include "app/AppLifecycle.h"
#include "app/Autoplay.h"
#include "engine/core/Services.h"
#include "engine/platform/Runner.h"
#include "engine/platform/storage/Database.h"
#include "engine/platform/storage/SqliteSettings.h"
#include "services/DesktopPlatformServices.h"
#include "services/DesktopServicesOverlay.h"

namespace {

// The desktop game: the save and the platform services are put in place once the runner has
// chosen the writable directory, before the game starts.
class DesktopGame final : public AppLifecycle {
public:
    explicit DesktopGame(const engine::RunOptions& options) : options_(options) {}

    bool applicationDidFinishLaunching() override {
        engine::services::setSettings(&engine::storage::saveSettings());
        platform_ = std::make_unique<DesktopPlatformServices>(engine::storage::saveDatabase());
        platform_->configure(options_.videoAvailable, options_.videoOutcome);
        platform_->setView(&overlay_);
        PlatformServices::setInstance(platform_.get());
        return AppLifecycle::applicationDidFinishLaunching();
    }

    ~DesktopGame() override { PlatformServices::setInstance(nullptr); }

private:
    engine::RunOptions options_;
    DesktopServicesOverlay overlay_;
    std::unique_ptr<DesktopPlatformServices> platform_;
};

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = engine::parseCommandLine(argc, argv, error);
#ifdef __EMSCRIPTEN__
    if (!options) {
        // The page's query string is the command line (web/index.html): a mistyped link still
        // opens the game, with the page's own settings only.
        std::fprintf(stderr,
                     "page: the link's options are not understood (%s); they are left out\n",
                     error.c_str());
        char* pageOnly[] = {argv[0], argv[1], argv[2]};  // the program, the window, the save folder
        options = engine::parseCommandLine(argc < 3 ? argc : 3, pageOnly, error);
    }
#endif
    if (!options) {
        std::fprintf(stderr, "%s\n\n%s", error.c_str(), engine::commandLineHelp().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(engine::commandLineHelp().c_str(), stdout);
        return 0;
    }
    DesktopGame game(*options);
    // The player inside takes its own dice from the seed, so one seed is one whole run.
    const uint64_t seed = options->seed.value_or(0);
    const bool takeVideos = options->videoOutcome == "watched";
    return engine::runApplication(game, *options, [seed, takeVideos] {
        return std::make_unique<Autoplay>(seed, takeVideos);
    });
}
