// The real game, playing itself on one save, killed with SIGKILL at random moments (in a
// purchase, a mission skip or completion, the end of a run, a trip to the background), then
// opened again on that save. Just before each kill the process is frozen and the save read as
// it stands: that is what the game had committed. After the kill the save must pass SQLite's
// integrity check, and the reopened game must hold no balance, owned hero, mission, tutorial
// step or best score below it.
//
// GG_KILLS (default 10) and GG_KILL_SEED (default 7) set the count and the dice.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>
#include "tests/reliability/LongForm.h"

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <thread>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// What a player would miss if it went back: every balance and the progress settings.
struct SaveState {
    bool read = false;
    std::string integrity;
    std::map<std::string, long long> balances;
    std::map<std::string, double> progress;  // Mission, bestScore, AllTime, TutorialStep1..8
};

SaveState readSave(const fs::path& file, bool checkIntegrity) {
    SaveState state;
    sqlite3* db = nullptr;
    // A checked file is one no game has open: it may need its journal rolled back, as the
    // game's own opening would. The frozen game's save is only read.
    const int mode = checkIntegrity ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
    if (sqlite3_open_v2(file.c_str(), &db, mode, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return state;
    }
    sqlite3_busy_timeout(db, 2000);
    const auto each = [&](const char* sql, const std::function<void(sqlite3_stmt*)>& row) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
            return false;
        }
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            row(stmt);
        }
        sqlite3_finalize(stmt);
        return rc == SQLITE_DONE;
    };
    bool ok = true;
    if (checkIntegrity) {
        ok = each("PRAGMA integrity_check", [&](sqlite3_stmt* s) {
            state.integrity += reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        });
    }
    ok = ok && each("SELECT item_id, balance FROM balances", [&](sqlite3_stmt* s) {
             state.balances[reinterpret_cast<const char*>(sqlite3_column_text(s, 0))] =
                 sqlite3_column_int64(s, 1);
         });
    ok = ok && each(
                   "SELECT key, value FROM settings WHERE key IN ('Mission', 'bestScore', "
                   "'AllTime') OR key LIKE 'TutorialStep%'",
                   [&](sqlite3_stmt* s) {
                       state.progress[reinterpret_cast<const char*>(sqlite3_column_text(s, 0))] =
                           sqlite3_column_double(s, 1);
                   });
    sqlite3_close(db);
    state.read = ok;
    return state;
}

// Names each value of `after` that is below `before`.
std::string lost(const SaveState& before, const SaveState& after) {
    std::ostringstream why;
    for (const auto& [item, balance] : before.balances) {
        const auto it = after.balances.find(item);
        const long long now = it == after.balances.end() ? 0 : it->second;
        // The points are the running score: a new run sets them to 0 by rule.
        if (item != "currency_point" && now < balance) {
            why << item << " " << balance << " -> " << now << "; ";
        }
    }
    for (const auto& [key, value] : before.progress) {
        const auto it = after.progress.find(key);
        const double now = it == after.progress.end() ? 0 : it->second;
        if (now < value) {
            why << key << " " << value << " -> " << now << "; ";
        }
    }
    return why.str();
}

pid_t spawnGame(const std::vector<std::string>& args, const fs::path& log) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(GG_GAME_BINARY));
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, GG_GAME_BINARY, &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    return rc == 0 ? pid : -1;
}

int waitFor(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

std::string tail(const fs::path& log, size_t lines) {
    std::ifstream in(log);
    std::vector<std::string> all;
    for (std::string line; std::getline(in, line);) {
        all.push_back(line);
    }
    std::string out;
    for (size_t i = all.size() > lines ? all.size() - lines : 0; i < all.size(); ++i) {
        out += "  " + all[i] + "\n";
    }
    return out;
}

// A first launch of the game makes the save in `dir`; then `changes` are written into it.
bool makeSave(const fs::path& dir, std::vector<std::string> args, const char* changes) {
    args.insert(args.end(), {"--frames", "3"});
    if (waitFor(spawnGame(args, dir / "first.log")) != 0) {
        ADD_FAILURE() << tail(dir / "first.log", 20);
        return false;
    }
    sqlite3* db = nullptr;
    const bool written = sqlite3_open((dir / "save.db").c_str(), &db) == SQLITE_OK &&
                         sqlite3_exec(db, changes, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return written;
}

}  // namespace

TEST(KillAtAnyMoment, ASaveKilledAtRandomMomentsKeepsAllThatWasCommitted) {
    const long kills = envNumber("GG_KILLS", 10);
    const long seed = envNumber("GG_KILL_SEED", 7);
    std::mt19937_64 dice(static_cast<uint64_t>(seed));
    const fs::path dir =
        fs::temp_directory_path() / ("giant-guard-kill-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "copy");
    const fs::path save = dir / "save.db";
    const std::vector<std::string> common = {"--headless", "--stats",    "off",       "--window",
                                             "96x128",     "--data-dir", dir.string()};

    // A first launch makes the save, then a player some way into the missions: the star heroes
    // due are granted at the next start and the kills land among mission completions, grants
    // and coin-hero purchases.
    ASSERT_TRUE(
        makeSave(dir, common,
                 "INSERT OR REPLACE INTO settings(key, type, value) VALUES('Mission', 'int', 20)"));

    SaveState committed = readSave(save, false);
    ASSERT_TRUE(committed.read);
    int frozenReads = 0;
    for (long k = 0; k < kills; ++k) {
        // Trips to the background write the play time; they come at random too.
        const fs::path script = dir / "trips.txt";
        {
            std::ofstream out(script);
            double at = 0;
            for (int i = 0; i < 30; ++i) {
                const double gap = 0.5 + std::uniform_real_distribution<double>(0, 6)(dice);
                out << "wait " << gap << "\nbackground\nwait 0.05\nforeground\n";
                at += gap;
            }
        }
        auto args = common;
        args.insert(args.end(), {"--autoplay", "--seed", std::to_string(seed * 1000 + k),
                                 "--frames", "100000000", "--script", script.string()});
        const fs::path log = dir / ("run" + std::to_string(k) + ".log");
        const pid_t pid = spawnGame(args, log);
        ASSERT_GT(pid, 0);
        const int ms = std::uniform_int_distribution<int>(300, 5000)(dice);
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));

        // Frozen where it stands, perhaps inside a write: the save as committed.
        ASSERT_EQ(::kill(pid, SIGSTOP), 0);
        int status = 0;
        waitpid(pid, &status, WUNTRACED);
        const SaveState frozen = readSave(save, false);
        ::kill(pid, SIGKILL);
        waitFor(pid);
        if (frozen.read) {
            ++frozenReads;
            committed = frozen;  // coins spent in this run may be below the last reopening
        }

        // The files as the kill left them, checked on a copy so the game reopens the originals.
        for (const char* suffix : {"", "-wal", "-shm"}) {
            const fs::path from = save.string() + suffix;
            if (fs::exists(from)) {
                fs::copy_file(from, dir / "copy" / (std::string("save.db") + suffix),
                              fs::copy_options::overwrite_existing);
            } else {
                fs::remove(dir / "copy" / (std::string("save.db") + suffix));
            }
        }
        // The safety copy the game rebuilds a lost save from: whole too, with its journal.
        if (fs::exists(save.string() + ".bak")) {
            for (const char* suffix : {"", "-journal"}) {
                const fs::path from = save.string() + ".bak" + suffix;
                const fs::path to = dir / "copy" / (std::string("save.db.bak") + suffix);
                if (fs::exists(from)) {
                    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
                } else {
                    fs::remove(to);
                }
            }
            const SaveState backup = readSave(dir / "copy" / "save.db.bak", true);
            EXPECT_TRUE(backup.read) << "kill " << k << ": the safety copy cannot be read";
            EXPECT_EQ(backup.integrity, "ok") << "kill " << k << ": the safety copy";
        }
        const SaveState left = readSave(dir / "copy" / "save.db", true);
        ASSERT_TRUE(left.read) << "kill " << k << " after " << ms << " ms: the save cannot be read";
        EXPECT_EQ(left.integrity, "ok") << "kill " << k << " after " << ms << " ms";
        EXPECT_EQ(lost(committed, left), "") << "kill " << k << " after " << ms << " ms\n"
                                             << tail(log, 15);

        // Opened again by the game itself: it must start on that save and keep it all.
        auto again = common;
        again.insert(again.end(), {"--frames", "5"});
        const fs::path reopenLog = dir / ("reopen" + std::to_string(k) + ".log");
        ASSERT_EQ(waitFor(spawnGame(again, reopenLog)), 0) << tail(reopenLog, 20);
        const SaveState reopened = readSave(save, true);
        ASSERT_TRUE(reopened.read);
        EXPECT_EQ(reopened.integrity, "ok");
        EXPECT_EQ(lost(committed, reopened), "") << "kill " << k << " after " << ms << " ms\n"
                                                 << tail(reopenLog, 15);
        std::ifstream in(reopenLog);
        for (std::string line; std::getline(in, line);) {
            EXPECT_EQ(line.find("storage:"), std::string::npos) << "kill " << k << ": " << line;
        }
        committed = reopened;
        if (HasFailure()) {
            FAIL() << "kill " << k << " (seed " << seed << "), logs in " << dir;
        }
    }
    std::printf(
        "kill: %ld kills, %d frozen reads, final coins %lld, mission %.0f, heroes owned %d\n",
        kills, frozenReads, committed.balances["currency_coin"], committed.progress["Mission"],
        static_cast<int>(
            std::count_if(committed.balances.begin(), committed.balances.end(),
                          [](const auto& b) { return b.first.ends_with("_id") && b.second > 0; })));
    fs::remove_all(dir);
}

// A save emptied beside a good safety copy is restored at the next start. Killed at any moment of
// that start (most of it the restore: the copy here holds many rows), the folder keeps the old
// state or the restored one, and the launch after it gives the player their progress.
TEST(KillAtAnyMoment, AKillDuringARestoreLeavesTheOldStateOrTheRestoredOne) {
    const long kills = envNumber("GG_KILLS", 10);
    std::mt19937_64 dice(static_cast<uint64_t>(envNumber("GG_KILL_SEED", 7)));
    const fs::path dir =
        fs::temp_directory_path() / ("giant-guard-restore-kill-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path save = dir / "save.db";
    const fs::path backup = dir / "save.db.bak";
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(backup.c_str(), &db), SQLITE_OK);
        std::string sql =
            "CREATE TABLE settings (key TEXT PRIMARY KEY, type TEXT, value);"
            "CREATE TABLE balances (item_id TEXT PRIMARY KEY, balance INTEGER NOT NULL);"
            "CREATE TABLE leaderboard (leaderboard_id TEXT NOT NULL, score INTEGER NOT NULL, "
            "achieved INTEGER NOT NULL, PRIMARY KEY (leaderboard_id, score, achieved));"
            "INSERT INTO settings VALUES ('Mission', 'int', 44), ('TutorialStep1', 'bool', 1);"
            "INSERT INTO balances VALUES ('currency_coin', 777), ('Basic_id', 1), ('Punk_id', 1);"
            "BEGIN;";
        for (int i = 0; i < 60000; ++i) {
            sql += "INSERT INTO leaderboard VALUES ('board', " + std::to_string(i) + ", " +
                   std::to_string(i) + ");";
        }
        sql += "COMMIT;";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    const SaveState progress = readSave(backup, true);
    ASSERT_TRUE(progress.read);
    const std::vector<std::string> common = {"--headless", "--stats",    "off",       "--window",
                                             "96x128",     "--data-dir", dir.string()};
    int midRestore = 0;  // kills that left the restored file unfinished
    for (long k = 0; k < kills; ++k) {
        for (const char* suffix : {"", "-wal", "-shm"}) {
            fs::remove(save.string() + suffix);
        }
        std::ofstream(save).close();  // emptied
        auto args = common;
        args.insert(args.end(), {"--frames", "100000000"});
        const fs::path log = dir / ("restore" + std::to_string(k) + ".log");
        const pid_t pid = spawnGame(args, log);
        ASSERT_GT(pid, 0);
        // The kill lands while the restored file is being built (or just after it is renamed).
        const fs::path building = save.string() + ".restoring";
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!fs::exists(building) && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 50000)(dice)));
        ::kill(pid, SIGKILL);
        waitFor(pid);
        midRestore += fs::exists(building) ? 1 : 0;
        // The safety copy is never touched by a restore.
        EXPECT_EQ(lost(progress, readSave(backup, true)), "") << "kill " << k;
        auto again = common;
        again.insert(again.end(), {"--frames", "3"});
        const fs::path reopenLog = dir / ("after" + std::to_string(k) + ".log");
        ASSERT_EQ(waitFor(spawnGame(again, reopenLog)), 0) << tail(reopenLog, 20);
        const SaveState reopened = readSave(save, true);
        ASSERT_TRUE(reopened.read) << "kill " << k << "\n" << tail(reopenLog, 15);
        EXPECT_EQ(reopened.integrity, "ok");
        EXPECT_EQ(lost(progress, reopened), "") << "kill " << k << "\n"
                                                << tail(log, 10) << tail(reopenLog, 10);
        if (HasFailure()) {
            FAIL() << "kill " << k << ", logs in " << dir;
        }
    }
    std::printf("restore kill: %ld kills, %d in the middle of a restore\n", kills, midRestore);
    EXPECT_GT(midRestore, 0) << "no kill landed inside a restore";
    fs::remove_all(dir);
}

// Two copies of the game on one data folder: one plays by itself while the other skips missions.
// The second meets the first one's lock, says so and keeps its own progress in memory; nothing
// the first committed ever goes back.
TEST(TwoCopies, TheSecondCopyNeverUndoesTheFirstOnesCommits) {
    const fs::path dir =
        fs::temp_directory_path() / ("giant-guard-two-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path save = dir / "save.db";
    const std::vector<std::string> common = {"--headless", "--stats",    "off",       "--window",
                                             "96x128",     "--data-dir", dir.string()};
    ASSERT_TRUE(
        makeSave(dir, common,
                 "INSERT OR REPLACE INTO settings(key, type, value) VALUES ('Mission', 'int', 5), "
                 "('TutorialStep1', 'bool', 1);"
                 "INSERT OR REPLACE INTO balances VALUES ('currency_coin', 500)"));
    auto playing = common;
    playing.insert(playing.end(), {"--autoplay", "--seed", "5", "--frames", "100000000"});
    const pid_t first = spawnGame(playing, dir / "a.log");
    ASSERT_GT(first, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));

    const fs::path script = dir / "skips.txt";
    {
        std::ofstream out(script);
        for (int i = 0; i < 16; ++i) {
            out << "wait 1.5\ntap 770 1192\n";
        }
        out << "wait 1\n";
    }
    auto skipping = common;
    skipping.insert(skipping.end(), {"--script", script.string()});
    const pid_t second = spawnGame(skipping, dir / "b.log");
    ASSERT_GT(second, 0);
    std::vector<double> missions;
    int status = 0;
    while (waitpid(second, &status, WNOHANG) == 0) {
        const SaveState now = readSave(save, false);
        if (now.read) {
            missions.push_back(now.progress.count("Mission") ? now.progress.at("Mission") : 0);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << tail(dir / "b.log", 20);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    ::kill(first, SIGTERM);
    waitFor(first);
    const SaveState last = readSave(save, true);
    ASSERT_TRUE(last.read);
    missions.push_back(last.progress.count("Mission") ? last.progress.at("Mission") : 0);
    ASSERT_GT(missions.size(), 10u);
    for (size_t i = 1; i < missions.size(); ++i) {
        EXPECT_GE(missions[i], missions[i - 1]) << "the stored mission went back at sample " << i;
    }
    std::ifstream in(dir / "b.log");
    const std::string secondLog{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(secondLog.find("in use by another copy of the game"), std::string::npos) << secondLog;
    if (!HasFailure()) {
        fs::remove_all(dir);
    }
}

// A hang-up (the terminal closed) ends the game as SIGTERM does: the loop finishes, the session
// closes and the process exits with status 0.
TEST(Signals, AHangUpEndsTheGameCleanly) {
    const fs::path dir =
        fs::temp_directory_path() / ("giant-guard-hup-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const pid_t pid = spawnGame({"--headless", "--stats", "off", "--window", "96x128", "--data-dir",
                                 dir.string(), "--autoplay", "--frames", "100000000"},
                                dir / "hup.log");
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ::kill(pid, SIGHUP);
    const int status = waitFor(pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << tail(dir / "hup.log", 10);
    std::ifstream in(dir / "hup.log");
    const std::string log{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(log.find("run: hang-up signal"), std::string::npos) << log;
    EXPECT_NE(log.find("run: ended after"), std::string::npos) << log;
    EXPECT_EQ(readSave(dir / "save.db", true).integrity, "ok");
    fs::remove_all(dir);
}

// A font that cannot be read fails every label drawn with it: the log says so once, with a count.
TEST(LogNoise, ARepeatedLoaderFailureIsLoggedOnceWithACount) {
    const fs::path dir =
        fs::temp_directory_path() / ("giant-guard-noise-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "resources" / "fonts");
    for (const auto& entry : fs::directory_iterator(GG_RESOURCE_DIR)) {
        if (entry.path().filename() != "fonts") {
            fs::create_directory_symlink(entry.path(), dir / "resources" / entry.path().filename());
        }
    }
    const fs::path fonts = fs::path(GG_RESOURCE_DIR) / "fonts";
    fs::copy_file(fonts / "Comfortaa-Light.ttf",
                  dir / "resources" / "fonts" / "Comfortaa-Light.ttf");
    std::ofstream(dir / "resources" / "fonts" / "Comfortaa-Bold.ttf") << "not a font";
    ::setenv("GG_RESOURCES", (dir / "resources").c_str(), 1);
    const pid_t pid = spawnGame(
        {"--headless", "--stats", "off", "--data-dir", (dir / "data").string(), "--frames", "30"},
        dir / "noise.log");
    ::unsetenv("GG_RESOURCES");
    ASSERT_EQ(waitFor(pid), 0) << tail(dir / "noise.log", 10);
    std::ifstream in(dir / "noise.log");
    int opened = 0;
    bool counted = false;
    for (std::string line; std::getline(in, line);) {
        if (line.find("Comfortaa-Bold.ttf\" cannot be opened") != std::string::npos) {
            ++opened;
            counted = counted || line.find("times in all") != std::string::npos;
        }
    }
    EXPECT_EQ(opened, 2);  // once when it happens, once with the count at the end
    EXPECT_TRUE(counted);
    fs::remove_all(dir);
}
