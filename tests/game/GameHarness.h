#pragma once
// Boots the real game headless: the generated resource pack, a save in memory, a temporary
// writable directory, a fixed seed, recording platform services and audio. Frames step at
// 1/60 s.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/core/Services.h"
#include "engine/platform/Files.h"
#include "engine/platform/storage/Database.h"
#include "engine/platform/storage/SqliteSettings.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/testing/Recording.h"
#include "game/Game.h"
#include "hero/Hero.h"
#include "progress/Missions.h"
#include "progress/Wallet.h"
#include "services/AdsManager.h"
#include "services/LanguageManager.h"
#include "services/RecordingPlatformServices.h"
#include "services/SoundManager.h"

class GameScenario : public ::testing::Test {
protected:
    void SetUp() override {
        // No display and no sound card needed.
        ::setenv("SDL_VIDEODRIVER", "dummy", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        engine::Director& director = engine::Director::getInstance();
        director.reset();
        director.setDesignResolution({1536, 2048});
        director.setFrameSize({768, 1024});
        engine::files::setResourceRoot(GG_RESOURCE_DIR);
        dataDir = std::filesystem::temp_directory_path() /
                  ("giant-guard-test-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir);
        engine::files::setWritableDir(dataDir.string());

        db = engine::storage::Database::inMemory();
        settings = std::make_unique<engine::storage::SqliteSettings>(*db);
        engine::services::setSettings(settings.get());
        engine::services::setAudio(&audio);
        engine::services::setClock(&clock);
        engine::services::random().seed(1234);
        Wallet::getInstance().useDatabase(db.get());
        PlatformServices::setInstance(&platform);
        SoundManager::resetForTesting();
        LanguageManager::resetForTesting();
        AdsManager::resetForTesting();
        Missions::resetSharedForTesting();
        Game::games = 0;
        Game::sessionTime = 0;
    }

    void TearDown() override {
        engine::Director::getInstance().reset();
        game = nullptr;
        scene.reset();
        Wallet::getInstance().removeAllListeners();
        Wallet::getInstance().useDatabase(nullptr);
        PlatformServices::setInstance(nullptr);
        engine::services::setSettings(nullptr);
        engine::services::setAudio(nullptr);
        engine::services::setClock(nullptr);
        std::filesystem::remove_all(dataDir);
    }

    // The same save, a new process: drops the scene and starts every process-wide object again
    // (the database and the settings stay). Boot again after it.
    void relaunch() {
        engine::Director::getInstance().reset();
        game = nullptr;
        scene.reset();
        Wallet::getInstance().removeAllListeners();
        SoundManager::resetForTesting();
        LanguageManager::resetForTesting();
        AdsManager::resetForTesting();
        Missions::resetSharedForTesting();
    }

    // Builds the scene as the application does and waits for the set-up to finish.
    void boot() {
        scene = Game::createScene();
        engine::Director::getInstance().runWithScene(scene);
        ASSERT_EQ(scene->getChildrenCount(), 1u);
        game = dynamic_cast<Game*>(scene->getChildren().front().get());
        ASSERT_NE(game, nullptr);
        waitForSetUp();
    }

    void waitForSetUp() {
        for (int i = 0; i < 2000 && !game->isSetUp(); ++i) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(game->isSetUp()) << "the set-up never ran";
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine::Director::getInstance().mainLoop(1.0f / 60.0f);
        }
    }
    void seconds(float s) { frames(static_cast<int>(s * 60 + 0.5f)); }

    // Input as the platform delivers it: design points, through the event dispatcher.
    void touch(engine::TouchPhase phase, int id, float x, float y) {
        engine::Director::getInstance().getEventDispatcher().dispatchTouches(phase, {engine::Touch(id, {x, y})});
    }
    void tap(float x, float y, int id = 0) {
        touch(engine::TouchPhase::Began, id, x, y);
        touch(engine::TouchPhase::Ended, id, x, y);
    }
    void backKey() {
        engine::Director::getInstance().getEventDispatcher().dispatchKey(engine::KeyCode::Back, true);
        engine::Director::getInstance().getEventDispatcher().dispatchKey(engine::KeyCode::Back, false);
    }
    // Marks every tutorial step done, for scenarios of ordinary play (call before boot()).
    void skipTutorial() {
        for (int step = 1; step <= 8; ++step) {
            settings->setBool("TutorialStep" + std::to_string(step), true);
        }
    }

    std::filesystem::path dataDir;
    std::unique_ptr<engine::storage::Database> db;
    std::unique_ptr<engine::storage::SqliteSettings> settings;
    engine::testing::RecordingAudio audio;
    engine::testing::FixedClock clock{1700000000};
    RecordingPlatformServices platform;
    engine::Ptr<engine::Scene> scene;
    Game* game = nullptr;
};
