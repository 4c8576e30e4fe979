#pragma once
// The real game booted headless in this process for a benchmark: the generated resource pack,
// an in-memory save, fixed clock and seed, recording audio, and a headless renderer whose draw
// batches are built but never rasterised. Run with SDL_VIDEODRIVER=dummy where there is no
// display (set here when unset).

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/core/Services.h"
#include "engine/platform/Files.h"
#include "engine/platform/gfx/Graphics.h"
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

class GameBoot {
public:
    static constexpr float kDt = 1.0f / 60.0f;

    // `platform` is installed as the platform services for the game's lifetime; `name` keeps
    // the writable folders of benchmarks apart.
    GameBoot(PlatformServices& platform, const std::string& name, uint64_t seed) {
        ::setenv("SDL_VIDEODRIVER", "dummy", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        engine::Director& director = engine::Director::getInstance();
        director.reset();
        director.setDesignResolution({1536, 2048});
        director.setFrameSize({768, 1024});
        director.setDisplayStats(false);
        graphics = engine::Graphics::createHeadless(768, 1024);
        engine::files::setResourceRoot(GG_RESOURCE_DIR);
        dataDir = std::filesystem::temp_directory_path() / ("giant-guard-" + name + "-" + std::to_string(::getpid()));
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
        SoundManager::resetForTesting();
        LanguageManager::resetForTesting();
        AdsManager::resetForTesting();
        Missions::resetSharedForTesting();
    }

    ~GameBoot() {
        engine::Director::getInstance().reset();
        scene.reset();
        Wallet::getInstance().removeAllListeners();
        Wallet::getInstance().useDatabase(nullptr);
        PlatformServices::setInstance(nullptr);
        engine::services::setSettings(nullptr);
        engine::services::setAudio(nullptr);
        engine::services::setClock(nullptr);
        std::filesystem::remove_all(dataDir);
    }

    // Builds the scene and steps frames until its set-up has run; false when it never did.
    bool start() {
        engine::Director& director = engine::Director::getInstance();
        scene = Game::createScene();
        director.runWithScene(scene);
        game = dynamic_cast<Game*>(scene->getChildren().front().get());
        for (int i = 0; i < 2000 && !game->isSetUp(); ++i) {
            director.mainLoop(kDt);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return game->isSetUp();
    }

    // One frame of logic and the draw batches it leaves; the two halves' seconds are added to
    // `logic` and `batches`.
    const engine::DrawContext& frame(double& logic, double& batches) {
        const auto begin = std::chrono::steady_clock::now();
        engine::Director::getInstance().mainLoop(kDt);
        const auto middle = std::chrono::steady_clock::now();
        const engine::DrawContext& context = graphics->buildFrame();
        const auto end = std::chrono::steady_clock::now();
        logic += std::chrono::duration<double>(middle - begin).count();
        batches += std::chrono::duration<double>(end - middle).count();
        return context;
    }

    std::unique_ptr<engine::Graphics> graphics;
    std::filesystem::path dataDir;
    std::unique_ptr<engine::storage::Database> db;
    std::unique_ptr<engine::storage::SqliteSettings> settings;
    engine::testing::RecordingAudio audio;
    engine::testing::FixedClock clock{1700000000};
    engine::Ptr<engine::Scene> scene;
    Game* game = nullptr;
};
