#pragma once
// Boots the real game headless (HeadlessGame.h: the generated resource pack, a save in memory,
// a temporary writable directory, a fixed seed, recording audio) with recording platform
// services, for scenario tests. Frames step at 1/60 s.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "engine/core/Director.h"
#include "engine/core/Files.h"
#include "engine/core/Random.h"
#include "engine/core/Services.h"
#include "engine/platform/storage/Database.h"
#include "engine/platform/storage/SqliteSettings.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/testing/Recording.h"
#include "game/Game.h"
#include "game/Powers.h"
#include "game/RunEnd.h"
#include "hero/Hero.h"
#include "progress/Missions.h"
#include "progress/Wallet.h"
#include "services/AdsManager.h"
#include "services/LanguageManager.h"
#include "services/RecordingPlatformServices.h"
#include "services/SoundManager.h"
#include "tests/game/HeadlessGame.h"
#include "ui/UIManager.h"

class GameScenario : public ::testing::Test, public HeadlessGame {
protected:
    void SetUp() override {
        install(platform,
                "giant-guard-test-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name(),
                1234);
        session = {};
    }

    void TearDown() override { uninstall(); }

    // The same save, a new process: drops the scene and starts every process-wide object again
    // (the database and the settings stay). Boot again after it.
    void relaunch() {
        dropScene();
        restartSharedObjects();
    }

    // Builds the scene as the application does and waits for the set-up to finish.
    void boot(bool allScreens = true) {
        createScene();
        ASSERT_EQ(scene->getChildrenCount(), 1u);
        ASSERT_NE(game, nullptr);
        waitForSetUp(allScreens);
    }

    // The screens the game builds in the frames after the menu's first are built with the
    // set-up, as they were before the game left them to those frames, so that a scenario finds
    // every screen's nodes right after it; `allScreens` false leaves them to the frames, as the
    // game does.
    void waitForSetUp(bool allScreens = true) {
        UIManager& ui = *game->getUIManager();
        ui.screensWithSetUp = allScreens;
        ASSERT_TRUE(waitForGameSetUp()) << "the set-up never ran";
        if (allScreens) {
            ui.buildWaitingScreens();
        }
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine::Director::getInstance().mainLoop(kDt);
        }
    }
    void seconds(float s) { frames(static_cast<int>(s * 60 + 0.5f)); }

    // Steps frames (at most ten seconds) until the buttons of `screen` take taps: the screen is
    // on top, at rest, and nothing is in flight. Answers whether they do.
    bool waitForGate(UIManager::Screen screen) {
        UIManager& manager = *game->getUIManager();
        for (int i = 0; i < 600 && !manager.acceptsTap(screen); ++i) {
            frames(1);
        }
        return manager.acceptsTap(screen);
    }

    // Input as the platform delivers it: design points, through the event dispatcher.
    void touch(engine::TouchPhase phase, int id, float x, float y) {
        engine::Director::getInstance().getEventDispatcher().dispatchTouches(
            phase, {engine::Touch(id, {x, y})});
    }
    void tap(float x, float y, int id = 0) {
        touch(engine::TouchPhase::Began, id, x, y);
        touch(engine::TouchPhase::Ended, id, x, y);
    }
    void backKey() {
        engine::Director::getInstance().getEventDispatcher().dispatchKey(engine::KeyCode::Back,
                                                                         true);
        engine::Director::getInstance().getEventDispatcher().dispatchKey(engine::KeyCode::Back,
                                                                         false);
    }
    // Marks every tutorial step done, for scenarios of ordinary play (call before boot()).
    void skipTutorial() {
        for (int step = 1; step <= 8; ++step) {
            settings->setBool("TutorialStep" + std::to_string(step), true);
        }
    }

    RecordingPlatformServices platform;
};
