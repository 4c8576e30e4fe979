/*
 * Builds one isolated save per test and points the process-wide services and the Wallet singleton
 * at objects this class owns. They receive raw pointers to its members, so TearDown clears those
 * pointers before the objects go, and a subclass that overrides SetUp must call this one first.
 * Tests may call openSave midway to imitate a restart; db and settings are then new objects, and
 * references to the old ones dangle.
 */
#pragma once
// A fresh save for each test: its own directory and database, the settings store on it, the
// wallet pointed at it, recording fakes for the platform services, audio and clock, and the
// log captured.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/platform/storage/Database.h"
#include "engine/platform/storage/SqliteSettings.h"
#include "engine/testing/Recording.h"
#include "progress/Missions.h"
#include "progress/Wallet.h"
#include "services/RecordingPlatformServices.h"

class SaveFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite, test name and process id keep tests running in parallel apart, as in
        // gg-StorageTest-FirstLaunchDefaults-4242.
        dir = std::filesystem::temp_directory_path() /
              ("gg-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
               std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // Installed before openSave, so that lines logged while the save opens are captured too.
        engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        engine::services::setAudio(&audio);
        engine::services::setClock(&clock);
        clock.setLocalDate(124, 5, 15);
        openSave();
        PlatformServices::setInstance(&platform);
    }

    void TearDown() override {
        PlatformServices::setInstance(nullptr);
        Wallet::getInstance().removeAllListeners();
        Wallet::getInstance().useDatabase(nullptr);
        engine::services::setSettings(nullptr);
        engine::services::setAudio(nullptr);
        engine::services::setClock(nullptr);
        settings.reset();
        db.reset();
        // The sink captures this, so it must not outlive the fixture; cleared after db.reset, it
        // still catches lines logged on closing.
        engine::setLogSink({});
        std::filesystem::remove_all(dir);
    }

    std::string savePath() const { return (dir / "save.db").string(); }

    // Opens the save file (again), as a new launch does.
    void openSave() {
        // The users let go first, then settings goes, which was built on *db, and db last. The old
        // Database is gone before the same file is opened again.
        engine::services::setSettings(nullptr);
        Wallet::getInstance().useDatabase(nullptr);
        settings.reset();
        db.reset();
        db = std::make_unique<engine::storage::Database>(savePath());
        settings = std::make_unique<engine::storage::SqliteSettings>(*db);
        engine::services::setSettings(settings.get());
        Wallet::getInstance().useDatabase(db.get());
    }

    bool logged(const std::string& part) const {
        for (const std::string& line : logLines) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::filesystem::path dir;
    std::unique_ptr<engine::storage::Database> db;
    std::unique_ptr<engine::storage::SqliteSettings> settings;
    engine::testing::RecordingAudio audio;
    engine::testing::FixedClock clock;
    RecordingPlatformServices platform;
    std::vector<std::string> logLines;
};
