// The two picture packs on the real game: the same scene at 768 x 1024 with the full-size and
// the half-scale pictures, on the main menu and in a run, and the pack each window size picks.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "PictureDifference.h"
#include "RenderFixture.h"
#include "engine/platform/gfx/ImageCodec.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

// Each test works in one temporary directory that holds its scripts, its screenshots and a data
// directory for each game run. The process id in the name keeps test processes that run side by
// side out of each other's files.
class Packs : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("giant-guard-packs-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // Setting the variable to any value, even an empty one, leaves the pictures on disk after
        // the test.
        if (!std::getenv("GG_KEEP_PACK_SHOTS")) {
            fs::remove_all(dir_);
        }
    }

    // Runs the game headless; answers its log.
    std::string run(const std::vector<std::string>& more) {
        // Each run gets an empty data directory of its own (data0, data1, ...), so nothing one run
        // saves can change the next.
        const fs::path data = dir_ / ("data" + std::to_string(runs_++));
        fs::create_directories(data);
        const fs::path log = data / "log.txt";
        std::vector<std::string> args = {GG_GAME_BINARY, "--headless", "--seed",     "7",
                                         "--stats",      "off",        "--data-dir", data.string()};
        args.insert(args.end(), more.begin(), more.end());
        const pid_t pid = fork();
        if (pid == 0) {
            // The child's stderr becomes the log that the parent reads back; its stdout is
            // dropped.
            std::freopen(log.c_str(), "w", stderr);
            std::freopen("/dev/null", "w", stdout);
            std::vector<char*> argv;
            for (std::string& a : args) {
                // execv wants writable, null-terminated char pointers. They point into the strings
                // of `args`, which must not change from here on.
                argv.push_back(a.data());
            }
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            // Reached only when execv fails. _exit skips the exit handlers and buffers copied from
            // the test process, and 127 makes the parent's status check fail.
            _exit(127);
        }
        int status = 0;
        // Waiting for the exit before opening the log means the log is complete when it is read.
        waitpid(pid, &status, 0);
        // A game killed by a signal fails here too, since WIFEXITED is then false. The log is
        // still returned for the caller's messages.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the game failed";
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path script(const std::string& name, const std::string& pack) {
        const fs::path file = dir_ / ("script-" + pack + ".txt");
        // The stream closes on return, so the script is fully on disk before run() starts the
        // game.
        std::ofstream out(file);
        // The menu after its entrance; then a run started by a tap on the hero, with rocks.
        out << "wait 2\nscreenshot " << (dir_ / (name + "-menu-" + pack + ".png")).string()
            << "\ntap 768 700\nwait 6\ntap 300 1200\ntap 1200 1200\nwait 0.2\nscreenshot "
            << (dir_ / (name + "-run-" + pack + ".png")).string() << "\n";
        return file;
    }

    fs::path dir_;
    int runs_ = 0;
};

constexpr int kOffBy = 64;  // levels a channel may be off before a pixel counts as off

TEST_F(Packs, BothPacksShowTheSameMenuAndRunAt768x1024) {
    for (const std::string pack : {"full", "half"}) {
        const std::string log = run({"--pack", pack, "--script", script("shot", pack).string()});
        // Checks that the game really took the pack it was told to. Otherwise both screenshots
        // could come from one pack and match for the wrong reason.
        EXPECT_NE(log.find(pack == "half" ? "half-scale pictures" : "full-size pictures"),
                  std::string::npos)
            << log;
        EXPECT_EQ(log.find("cannot"), std::string::npos) << log;
    }
    for (const std::string scene : {"menu", "run"}) {
        SCOPED_TRACE(scene);
        const std::optional<Image> full =
            gfx::decodeImageFile((dir_ / ("shot-" + scene + "-full.png")).string());
        const std::optional<Image> half =
            gfx::decodeImageFile((dir_ / ("shot-" + scene + "-half.png")).string());
        // The lines below dereference both pictures, so a missing one must end the test here.
        ASSERT_TRUE(full && half);
        ASSERT_EQ(full->width, 768);
        // compare() takes its bounds from the first picture and reads the same coordinates in the
        // second, so the sizes must be equal before the call.
        ASSERT_EQ(half->width, full->width);
        ASSERT_EQ(half->height, full->height);
        const Difference d = compare(*full, *half, kOffBy);
        EXPECT_LT(d.meanLevels, 3.0);
        // Of the 768 x 1024 = 786432 pixels, at most 7864 may be off by more than kOffBy levels.
        EXPECT_LT(d.shareOff, 0.01);
    }
}

TEST_F(Packs, TheWindowSizePicksThePackUnlessTold) {
    struct Case {
        std::vector<std::string> args;
        const char* expected;
    };
    // 600x1066 expects the full-size pictures although it is narrower than 768, so width alone
    // does not decide. The last two cases show --pack overruling the choice by size.
    const Case cases[] = {
        {{}, "half-scale pictures"},
        {{"--window", "600x800"}, "half-scale pictures"},
        {{"--window", "600x1066"}, "full-size pictures"},  // scale 0.52
        {{"--window", "1024x1366"}, "full-size pictures"},
        {{"--window", "1024x1366", "--pack", "half"}, "half-scale pictures"},
        {{"--pack", "full"}, "full-size pictures"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        // The pack is logged by the end of the first frame, so one frame is enough and keeps the
        // six game starts short.
        args.insert(args.end(), {"--frames", "1"});
        const std::string log = run(args);
        EXPECT_NE(log.find(c.expected), std::string::npos) << log;
    }
}

}  // namespace
}  // namespace engine::testing
