// The player inside the binary, judged by what it achieves on the real game, and the promise
// that one seed and one input are one run, frame for frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/storage/Database.h"
#include "engine/platform/storage/SqliteSettings.h"

namespace {

namespace fs = std::filesystem;

class AutoplayRun : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("giant-guard-autoplay-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override {
        if (!HasFailure()) {
            fs::remove_all(root);
        }
    }

    // Runs the game headless in its own data folder; answers the exit status. A small surface
    // keeps the minutes of drawing cheap; the game and the player work in design points.
    // `environment`: variables set for that run only ("NAME=value ...").
    int game(const std::string& name, const std::string& args,
             const std::string& environment = "") {
        const fs::path data = root / name;
        fs::create_directories(data);
        const std::string command = environment + " \"" + GG_GAME_BINARY +
                                    "\" --headless --window 384x512 --stats off --data-dir \"" +
                                    data.string() + "\" " + args + " > \"" +
                                    (data / "log.txt").string() + "\" 2>&1";
        return std::system(command.c_str());
    }
    std::string file(const std::string& name, const std::string& leaf) const {
        std::ifstream in(root / name / leaf, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::vector<std::string> analytics(const std::string& name, const std::string& needle) const {
        std::istringstream in(file(name, "analytics.jsonl"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            if (line.find(needle) != std::string::npos) {
                lines.push_back(line);
            }
        }
        return lines;
    }
    // Every stored setting and balance, one "key=value" line each, in key order.
    std::string saveContents(const std::string& name) const {
        engine::storage::Database db((root / name / "save.db").string());
        std::string out;
        auto settings = db.prepare("SELECT key, value FROM settings ORDER BY key");
        while (settings.next()) {
            out += settings.columnText(0) + "=" + settings.columnText(1) + "\n";
        }
        auto balances = db.prepare("SELECT item_id, balance FROM balances ORDER BY item_id");
        while (balances.next()) {
            out += balances.columnText(0) + "=" + std::to_string(balances.columnInt(1)) + "\n";
        }
        return out;
    }

    fs::path root;
};

TEST_F(AutoplayRun, TenMinutesFromAFreshSaveLearnPlayEarnAndFinishAMission) {
    ASSERT_EQ(game("fresh", "--seed 11 --autoplay --frames 36000"), 0) << file("fresh", "log.txt");

    engine::storage::Database db((root / "fresh" / "save.db").string());
    engine::storage::SqliteSettings settings(db);
    for (int step = 1; step <= 8; ++step) {
        const std::string key = "TutorialStep" + std::to_string(step);
        EXPECT_TRUE(settings.getBool(key, false)) << key;
    }
    EXPECT_GT(settings.getInt("bestScore", 0), 0);
    EXPECT_GE(settings.getInt("Mission", 0), 1);
    EXPECT_GE(analytics("fresh", "\"MissionDone\"").size(), 1u);
    // Runs that ended send their statistics once each.
    EXPECT_GE(analytics("fresh", "Game:SessionParameters:Score").size(), 3u);
    // Coins earned: the runs' statistics count the coins collected in each.
    int coinsCollected = 0;
    for (const std::string& line : analytics("fresh", "\"event\":\"Game\",\"params\"")) {
        const auto at = line.find("\"Coins\":");
        if (at != std::string::npos) {
            coinsCollected += std::atoi(line.c_str() + at + 8);
        }
    }
    EXPECT_GT(coinsCollected, 0);
}

TEST_F(AutoplayRun, WithCoinsToSpareItBuysCoinHeroesAndSkipsAMission) {
    // A player past the tutorial with 3000 coins.
    ASSERT_EQ(game("rich", "--frames 10"), 0);
    {
        engine::storage::Database db((root / "rich" / "save.db").string());
        engine::storage::SqliteSettings settings(db);
        for (int step = 1; step <= 8; ++step) {
            settings.setBool("TutorialStep" + std::to_string(step), true);
        }
        ASSERT_TRUE(db.exec(
            "INSERT OR REPLACE INTO balances (item_id, balance) VALUES ('currency_coin', 3000)"));
    }
    ASSERT_EQ(game("rich", "--seed 8 --autoplay --frames 18000"), 0) << file("rich", "log.txt");

    engine::storage::Database db((root / "rich" / "save.db").string());
    auto owned = db.prepare(
        "SELECT COUNT(*) FROM balances WHERE item_id LIKE '%\\_id' ESCAPE '\\' AND balance > 0");
    ASSERT_TRUE(owned.next());
    EXPECT_GE(owned.columnInt(0), 4) << "Basic and at least three bought";
    auto coins = db.prepare("SELECT balance FROM balances WHERE item_id = 'currency_coin'");
    ASSERT_TRUE(coins.next());
    EXPECT_LT(coins.columnInt(0), 3000);
    EXPECT_FALSE(analytics("rich", "MissionSkip").empty());
    EXPECT_FALSE(analytics("rich", "Screen:Game").empty()) << "it played as well as it shopped";
}

TEST_F(AutoplayRun, OneSeedIsOneRunFrameForFrame) {
    // Three sessions of two minutes side by side: two of one seed, one of another.
    const std::string args = "--autoplay --frames 7200 --screenshot ";
    int status[3] = {-1, -1, -1};
    {
        std::vector<std::thread> sessions;
        const char* names[3] = {"a", "b", "c"};
        const char* seeds[3] = {"21", "21", "22"};
        for (int i = 0; i < 3; ++i) {
            sessions.emplace_back([&, i] {
                status[i] = game(names[i], std::string("--seed ") + seeds[i] + " " + args +
                                               (root / names[i] / "end.png").string());
            });
        }
        for (std::thread& session : sessions) {
            session.join();
        }
    }
    ASSERT_EQ(status[0], 0);
    ASSERT_EQ(status[1], 0);
    ASSERT_EQ(status[2], 0);

    const std::string first = file("a", "analytics.jsonl");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, file("b", "analytics.jsonl"));
    EXPECT_EQ(saveContents("a"), saveContents("b"));
    ASSERT_FALSE(file("a", "end.png").empty());
    EXPECT_EQ(file("a", "end.png"), file("b", "end.png"));
    // Another seed is another run.
    EXPECT_NE(first + file("a", "end.png"), file("c", "analytics.jsonl") + file("c", "end.png"));
}

// Which addresses the allocator hands out follows the order in which the threads (picture
// decoders, music decoders, the safety copy) took and gave back memory, and so the machine's
// load. Turning glibc's per-thread cache off makes every address another one, on purpose: a run
// that tells objects apart by where they lie (a new rock made where a destroyed one lay taken
// for the same rock) is then another run. This seed and window met such a rock at frame 1034.
TEST_F(AutoplayRun, WhereTheAllocatorPutsThingsChangesNothing) {
    const std::string args =
        "--seed 5 --autoplay --frames 1200 --window 390x844 --lang ru --screenshot ";
    int status[2] = {-1, -1};
    {
        std::thread other([&] {
            status[1] = game("other", args + (root / "other" / "end.png").string(),
                             "GLIBC_TUNABLES=glibc.malloc.tcache_count=0");
        });
        status[0] = game("usual", args + (root / "usual" / "end.png").string());
        other.join();
    }
    ASSERT_EQ(status[0], 0) << file("usual", "log.txt");
    ASSERT_EQ(status[1], 0) << file("other", "log.txt");
    ASSERT_FALSE(analytics("usual", "Screen:Game").empty()) << "the session never got into a run";
    EXPECT_EQ(file("usual", "analytics.jsonl"), file("other", "analytics.jsonl"));
    EXPECT_EQ(saveContents("usual"), saveContents("other"));
    ASSERT_FALSE(file("usual", "end.png").empty());
    EXPECT_TRUE(file("usual", "end.png") == file("other", "end.png")) << "the end pictures differ";
}

TEST_F(AutoplayRun, ARecordedSessionReplaysToTheSameEnd) {
    const fs::path script = root / "session.txt";
    ASSERT_EQ(game("played", "--seed 31 --autoplay --frames 3600 --record " + script.string() +
                                 " --screenshot " + (root / "played" / "end.png").string()),
              0);
    ASSERT_EQ(game("replayed", "--seed 31 --frames 3600 --script " + script.string() +
                                   " --screenshot " + (root / "replayed" / "end.png").string()),
              0)
        << file("replayed", "log.txt");

    const std::string played = file("played", "analytics.jsonl");
    ASSERT_FALSE(analytics("played", "Screen:Game").empty()) << "the session never got into a run";
    EXPECT_EQ(played, file("replayed", "analytics.jsonl"));
    EXPECT_EQ(saveContents("played"), saveContents("replayed"));
    EXPECT_EQ(file("played", "end.png"), file("replayed", "end.png"));
}

}  // namespace
