#pragma once
// The real game set up to run headless inside a test or benchmark process: the generated
// resource pack, a save in memory, a fresh writable directory, a fixed clock and seed,
// recording audio and the platform services given. The scenario harness (GameHarness.h) and
// the benchmarks (bench/game/GameBoot.h) both build on it, so it uses no test framework.
// Run with SDL_VIDEODRIVER=dummy where there is no display (set here when unset).

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/Director.h"
#include "engine/core/Files.h"
#include "engine/core/Random.h"
#include "engine/core/Services.h"
#include "engine/platform/storage/Database.h"
#include "engine/platform/storage/SqliteSettings.h"
#include "engine/testing/Recording.h"
#include "game/Game.h"
#include "progress/Missions.h"
#include "progress/Wallet.h"
#include "services/AdsManager.h"
#include "services/LanguageManager.h"
#include "services/PlatformServices.h"
#include "services/SoundManager.h"

class HeadlessGame {
public:
    static constexpr float kDt = 1.0f / 60.0f;

    // Sets it all up: the director at the design size on a 768 x 1024 frame, the writable
    // directory `folder` (under the system's temporary one) emptied, the services installed
    // and every shared object of the game started afresh.
    void install(PlatformServices& platform, const std::string& folder, uint64_t seed) {
        ::setenv("SDL_VIDEODRIVER", "dummy", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        engine::Director& director = engine::Director::getInstance();
        director.reset();
        director.setDesignResolution({1536, 2048});
        director.setFrameSize({768, 1024});
        engine::files::setResourceRoot(GG_RESOURCE_DIR);
        dataDir = std::filesystem::temp_directory_path() / folder;
        std::filesystem::remove_all(dataDir);
        engine::files::setWritableDir(dataDir.string());
        db = engine::storage::Database::inMemory();
        settings = std::make_unique<engine::storage::SqliteSettings>(*db);
        engine::services::setSettings(settings.get());
        engine::services::setAudio(&audio);
        engine::services::setClock(&clock);
        engine::services::random().seed(seed);
        Wallet::getInstance().useDatabase(db.get());
        PlatformServices::setInstance(&platform);
        restartSharedObjects();
    }

    // Drops the scene and takes out all that install put in, the writable directory too.
    void uninstall() {
        dropScene();
        Wallet::getInstance().useDatabase(nullptr);
        PlatformServices::setInstance(nullptr);
        engine::services::setSettings(nullptr);
        engine::services::setAudio(nullptr);
        engine::services::setClock(nullptr);
        std::filesystem::remove_all(dataDir);
    }

    // The scene gone as when the process ends (the save and the services stay).
    void dropScene() {
        engine::Director::getInstance().reset();
        game = nullptr;
        scene.reset();
        Wallet::getInstance().removeAllListeners();
    }

    // The game's shared objects started afresh, as in a new process.
    static void restartSharedObjects() {
        SoundManager::resetForTesting();
        LanguageManager::resetForTesting();
        AdsManager::resetForTesting();
    }

    // Builds the scene as the application does; `game` is its layer (nullptr when the scene
    // did not get one).
    void createScene() {
        scene = Game::createScene(session);
        engine::Director::getInstance().runWithScene(scene);
        game = scene->getChildrenCount() == 1
                   ? dynamic_cast<Game*>(scene->getChildren().front().get())
                   : nullptr;
    }

    // Steps frames until the set-up has run; false when it never did.
    bool waitForGameSetUp() {
        for (int i = 0; i < 2000 && !game->isSetUp(); ++i) {
            engine::Director::getInstance().mainLoop(kDt);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return game->isSetUp();
    }

    std::filesystem::path dataDir;
    std::unique_ptr<engine::storage::Database> db;
    std::unique_ptr<engine::storage::SqliteSettings> settings;
    engine::testing::RecordingAudio audio;
    engine::testing::FixedClock clock{1700000000};
    // The session the game counts into (the application holds it in the real game).
    SessionCounters session;
    engine::Ptr<engine::Scene> scene;
    Game* game = nullptr;
};
