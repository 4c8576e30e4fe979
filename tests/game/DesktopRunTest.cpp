// The real binary, headless, driven by an input script: what a run leaves in the writable
// directory.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Each test gets a data directory of its own, where the script, the log, the save and the
// analytics file lie together. It outlives a single run, so two runs in one test share a save.
class DesktopRun : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests running at the same time apart. A
        // directory left under the same name is removed first, so that no old save or analytics
        // gets in.
        dir = std::filesystem::temp_directory_path() /
              ("giant-guard-run-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Writes the script, starts the game through the shell and waits for it to end. The result is
    // what std::system returns, a wait status and not a plain exit code, so compare it with 0
    // only. The log is overwritten on each run.
    int run(const std::string& script, const std::string& extra = "") {
        // The unnamed stream closes at the end of this statement, so the script is written out
        // before the game opens it.
        std::ofstream(dir / "script.txt") << script;
        const std::string command = std::string("\"") + GG_GAME_BINARY +
                                    "\" --headless --seed 5 --data-dir \"" + dir.string() +
                                    "\" --script \"" + (dir / "script.txt").string() + "\" " +
                                    extra + " > \"" + (dir / "log.txt").string() + "\" 2>&1";
        return std::system(command.c_str());
    }
    // Returns the lines that contain the text, in file order. A missing file gives an empty list,
    // so check the size before indexing.
    std::vector<std::string> analytics(const std::string& needle) const {
        std::ifstream in(dir / "analytics.jsonl");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            if (line.find(needle) != std::string::npos) {
                lines.push_back(line);
            }
        }
        return lines;
    }
    std::string log() const {
        std::ifstream in(dir / "log.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path dir;
};

TEST_F(DesktopRun, BackgroundAndForegroundReportTheSessionsGames) {
    ASSERT_EQ(run("wait 1\nbackground\nwait 0.5\nforeground\nwait 0.5\nbackground\nwait "
                  "0.2\nforeground\nwait 0.2\n"),
              0)
        << log();
    const auto flurry = analytics("GamesInSession");
    // The script holds two background and foreground pairs and starts no run, hence two reports of
    // 0 games.
    ASSERT_EQ(flurry.size(), 2u) << log();
    for (const std::string& line : flurry) {
        EXPECT_NE(line.find("\"service\":\"flurry\""), std::string::npos) << line;
        EXPECT_NE(line.find("\"Games\":0"), std::string::npos) << line;
    }
    const auto ga = analytics("\"SessionParameters\"");
    ASSERT_EQ(ga.size(), 2u);
    EXPECT_NE(ga[0].find("\"label\":\"Games\""), std::string::npos) << ga[0];
    EXPECT_NE(ga[0].find("\"value\":0"), std::string::npos) << ga[0];
}

TEST_F(DesktopRun, ASecondLaunchOnTheSameSaveNeedsNoRecovery) {
    ASSERT_EQ(run("wait 1\n"), 0) << log();
    EXPECT_NE(log().find("game: set up"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir / "save.db"));
    // A second launch on the same save comes up the same way, with nothing to recover.
    ASSERT_EQ(run("wait 1\n"), 0) << log();
    EXPECT_NE(log().find("game: set up"), std::string::npos);
    // log() holds the second launch alone here, since its output replaced that of the first.
    EXPECT_EQ(log().find("set aside"), std::string::npos) << log();
}

TEST_F(DesktopRun, ACorruptSaveDoesNotStopTheGame) {
    std::ofstream(dir / "save.db") << "this is not a database";
    ASSERT_EQ(run("wait 1\n"), 0) << log();
    EXPECT_NE(log().find("set aside"), std::string::npos) << log();
    EXPECT_NE(log().find("game: set up"), std::string::npos) << log();
}

TEST_F(DesktopRun, ABadScriptLineStopsTheRunBeforeItStarts) {
    EXPECT_NE(run("wait 1\ntap 10\n"), 0);
    // The bad line is the second, yet the game must not be set up for the valid first line either.
    EXPECT_NE(log().find("script.txt:2:"), std::string::npos) << log();
    EXPECT_EQ(log().find("game: set up"), std::string::npos) << log();
}

}  // namespace
