// What a launch does with the files it finds: for each case the files before, the opening, the
// files after and what the player is told (the save state the menu's notice shows). The full
// disk and the read-only folder are made for real on a small tmpfs where the test may mount one
// (run as root); elsewhere those cases are skipped with a message.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/storage/Database.h"
#include "engine/platform/storage/SqliteSettings.h"

namespace fs = std::filesystem;
using engine::SaveState;
using engine::storage::Database;
using engine::storage::SqliteSettings;

namespace {

// ASSERT macros return from this helper alone, which is why it is void: a failure marks the test
// failed while the caller runs on.
void sql(const fs::path& file, const std::string& statements) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(db, statements.c_str(), nullptr, nullptr, &error), SQLITE_OK) << error;
    sqlite3_close(db);
}

// A save as the game leaves it: mission 27, 340 coins, a hero; its safety copy beside it.
void writeGoodSave(const fs::path& dir, int mission = 27, int coins = 340) {
    // The Database is a local, so the save is closed again by the time the helper returns and a
    // caller may delete, compare or reopen the files.
    Database db((dir / "save.db").string());
    SqliteSettings(db).setInt("Mission", mission);
    // The lambda's answer joins both inserts with &&, so the second runs only if the first
    // succeeded.
    db.transaction([&] {
        return db.prepare("INSERT OR REPLACE INTO balances VALUES ('currency_coin', ?1)")
                   .bind(1, coins)
                   .run() &&
               db.prepare("INSERT OR REPLACE INTO balances VALUES ('Punk_id', 1)").run();
    });
}

int missionOf(Database& db) {
    // -1 stands for "no mission stored", which the fresh-game cases expect; no test stores it as a
    // real value.
    return SqliteSettings(db).getInt("Mission", -1);
}

int coinsOf(Database& db) {
    auto read = db.prepare("SELECT balance FROM balances WHERE item_id = 'currency_coin'");
    // A missing row gives -1, so it can't be mistaken for a purse of 0 coins.
    return read.next() ? static_cast<int>(read.columnInt(0)) : -1;
}

std::string bytesOf(const fs::path& file) {
    // Binary mode keeps the bytes as they are on disk. A file that can't be opened reads as an
    // empty string, with no error raised.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The names come in whatever order the directory yields them, so callers ask only whether there
// are any.
std::vector<std::string> namesIn(const fs::path& dir, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test: "save.db.broken-1" passes for "save.db.broken-", "save.db" does not.
        if (name.rfind(prefix, 0) == 0) {
            out.push_back(name);
        }
    }
    return out;
}

// Gives each test a folder of its own and gathers the log lines written during it. A test that
// needs a small disk mounts it over that folder before writing any save, because a mount hides
// what lay there earlier.
class SaveCases : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Test name and process id together keep runs side by side out of each other's folders;
        // the removal below clears what an earlier process with the same id may have left.
        dir = fs::temp_directory_path() /
              ("gg-cases-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        engine::setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override {
        // The sink's lambda holds `this`, so it is replaced before the fixture is destroyed.
        engine::setLogSink({});
        // Unmounting comes before the removal, since a mount point can't be deleted. MNT_DETACH
        // lets the unmount succeed even if a file there is still open.
        if (mounted) {
            ::umount2(dir.c_str(), MNT_DETACH);
        }
        fs::remove_all(dir);
    }

    // A tmpfs of `kib` KiB at the test's folder; false (and the test skipped) where none can be
    // mounted.
    bool mountSmallDisk(int kib) {
        const std::string options = "size=" + std::to_string(kib) + "k";
        // The user check comes first, so a run without root never tries to mount.
        if (::geteuid() != 0 || ::mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            return false;
        }
        mounted = true;
        return true;
    }

    void fillDisk() {
        std::ofstream filler(dir / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        // Writes 4 KiB blocks until one fails; a 1024 KiB disk holds fewer than 256 of them. The
        // limit of 100000 blocks, about 400 MB, ends the loop where the disk is larger.
        for (int i = 0; i < 100000 && filler.write(block.data(), block.size()); ++i) {
        }
        filler.flush();
    }

    void remount(unsigned long flags) {
        // The flags replace the earlier ones, so MS_RDONLY closes the folder to writes and a later
        // call with 0 opens it again.
        ASSERT_EQ(::mount("tmpfs", dir.c_str(), "tmpfs", MS_REMOUNT | flags, nullptr), 0);
    }

    bool logged(const std::string& part) const {
        for (const auto& line : lines) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    fs::path save() const { return dir / "save.db"; }
    fs::path bak() const { return dir / "save.db.bak"; }

    fs::path dir;
    std::vector<std::string> lines;
    // Set only after a mount succeeded, so TearDown never unmounts a plain folder.
    bool mounted = false;
};

}  // namespace

// ===== files that are no save =====

struct NoSaveCase {
    const char* what;
    // Runs after the safety copy is in place, so it decides only what save.db itself holds.
    std::function<void(const fs::path& save)> make;  // writes the file that lies there at launch
    bool withBackup;
    // -1 where the launch should start a fresh game.
    int mission;       // what the launch reads
    bool setAside;     // the file found is kept beside as save.db.broken-*
    // An empty text skips the log check.
    const char* told;  // part of the log line
};

TEST_F(SaveCases, AFileThatIsNoSaveIsRestoredFromAValidCopyAndTheCopyIsNeverOverwritten) {
    const NoSaveCase cases[] = {
        {"an empty file", [](const fs::path& f) { std::ofstream(f).close(); }, true, 27, false,
         "restored from the safety copy"},
        {"an empty file, no copy: a fresh game",
         [](const fs::path& f) { std::ofstream(f).close(); }, false, -1, false, ""},
        {"a database of another program",
         [](const fs::path& f) { sql(f, "CREATE TABLE notes (id, text)"); }, true, 27, true,
         "is not a save of the game"},
        {"a database of another program, no copy",
         [](const fs::path& f) { sql(f, "CREATE TABLE notes (id, text)"); }, false, -1, true,
         "set aside"},
        {"the game's tables with nothing in them (a restore killed by an older build)",
         [](const fs::path& f) {
             // Tables and keys are right here and only the rows are missing, so this case turns on
             // the lack of progress alone.
             sql(f,
                 "CREATE TABLE settings (key TEXT PRIMARY KEY, type TEXT, value);"
                 "CREATE TABLE balances (item_id TEXT PRIMARY KEY, balance INTEGER NOT NULL)");
         },
         true, 27, true, "holds no progress"},
        {"the game's table names without their keys",
         [](const fs::path& f) {
             // With no copy beside it, 31 can come only from the file found: its rows must be
             // carried over although the file itself is set aside.
             sql(f,
                 "CREATE TABLE settings (key TEXT, type TEXT, value);"
                 "CREATE TABLE balances (item_id TEXT, balance INTEGER);"
                 "INSERT INTO settings VALUES ('Mission', 'int', 31)");
         },
         false, 31, true, "has other columns or keys"},
        {"bytes that are no database",
         [](const fs::path& f) { std::ofstream(f) << std::string(4096, 'Z'); }, true, 27, true,
         "set aside"},
    };
    for (const NoSaveCase& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one fixture, so folder and log are emptied each time; otherwise a
        // broken-* file or a log line of an earlier case could satisfy a later one.
        fs::remove_all(dir);
        fs::create_directories(dir);
        lines.clear();
        if (c.withBackup) {
            writeGoodSave(dir);
            // Only the safety copy is to remain. The write-ahead log goes too, as it belongs to
            // the deleted save and not to the file made next.
            fs::remove(save());
            fs::remove(dir / "save.db-wal");
        }
        const std::string backupBefore = c.withBackup ? bytesOf(bak()) : "";
        c.make(save());
        {
            // The inner scope closes this Database before the files are checked and save.db is
            // opened again; while it lived, a second opening would count as another copy of the
            // game.
            Database db(save().string());
            EXPECT_EQ(db.saveState(), SaveState::Saving);
            EXPECT_TRUE(db.isPersistent());
            EXPECT_EQ(missionOf(db), c.mission);
            if (c.withBackup) {
                EXPECT_EQ(coinsOf(db), 340);
            }
            // The game's own writes work on what was made.
            SqliteSettings(db).setBool("Music", false);
            // The fallback is the opposite of the stored value, so false proves the write was read
            // back.
            EXPECT_FALSE(SqliteSettings(db).getBool("Music", true));
            // Brings the safety copy up to date from the save now in use, so the check of the copy
            // below also covers a backup made after the restore.
            db.flushBackup();
        }
        // Compared both ways: a file set aside without need fails the case just as a missing one
        // does.
        EXPECT_EQ(!namesIn(dir, "save.db.broken-").empty(), c.setAside);
        EXPECT_TRUE(namesIn(dir, "save.db.restoring").empty());
        if (*c.told) {
            EXPECT_TRUE(logged(c.told)) << (lines.empty() ? "" : lines.back());
        }
        if (c.withBackup) {
            // The copy still holds the progress: it was never written over from an empty save.
            Database copy(bak().string());
            EXPECT_EQ(missionOf(copy), 27);
        }
        // A second launch must read what the first did, which shows the result reached the disk
        // and was not held in memory.
        Database again(save().string());
        EXPECT_EQ(missionOf(again), c.mission);
        (void)backupBefore;
    }
}

// ===== passing errors: the file is left as it is =====

TEST_F(SaveCases, ASecondCopyOfTheGamePlaysInMemoryAndNeverWritesTheSave) {
    writeGoodSave(dir);
    Database first(save().string());
    first.flushBackup();
    const std::string before = bytesOf(save());
    {
        // `first` is still open here, and that alone makes this opening the second copy.
        Database second(save().string());
        EXPECT_EQ(second.saveState(), SaveState::InUse);
        EXPECT_FALSE(second.isPersistent());
        EXPECT_EQ(missionOf(second), 27);  // it plays on what the save holds
        SqliteSettings(second).setInt("Mission", 28);
        EXPECT_EQ(missionOf(second), 28);
        EXPECT_TRUE(logged("in use by another copy of the game"));
    }
    // The first copy's commits are its own: the second undid nothing.
    EXPECT_EQ(missionOf(first), 27);
    SqliteSettings(first).setInt("Mission", 29);
    EXPECT_EQ(missionOf(first), 29);
    EXPECT_TRUE(namesIn(dir, "save.db.broken-").empty());
}

TEST_F(SaveCases, ASaveLockedByAnotherProgramIsLeftAlone) {
    writeGoodSave(dir);
    { Database launch(save().string()); }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(save().c_str(), &other), SQLITE_OK);
    // The lock is held by a plain SQLite connection, not by a Database, so the launch must answer
    // Failing and not InUse. Leaving write-ahead logging needs the file to itself, hence the
    // launch above is closed first.
    ASSERT_EQ(
        sqlite3_exec(other,
                     "PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=DELETE; BEGIN EXCLUSIVE",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    {
        Database db(save().string());
        EXPECT_EQ(db.saveState(), SaveState::Failing);
        EXPECT_EQ(missionOf(db), 27);  // read from the safety copy
        EXPECT_TRUE(logged("the file is left as it is"));
    }
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    // In exclusive locking mode COMMIT keeps the lock; closing the connection is what frees the
    // file for the next launch.
    sqlite3_close(other);
    EXPECT_TRUE(namesIn(dir, "save.db.broken-").empty());
    Database db(save().string());
    EXPECT_EQ(missionOf(db), 27);
    EXPECT_EQ(db.saveState(), SaveState::Saving);
}

TEST_F(SaveCases, NoPlaceForASaveKeepsTheSessionInMemoryAndSaysWhy) {
    // The save's parent is made a regular file, so no folder can be created there, not even by
    // root.
    std::ofstream(dir / "file") << "not a directory";
    Database db((dir / "file" / "save.db").string());
    EXPECT_FALSE(db.isPersistent());
    EXPECT_EQ(db.saveState(), SaveState::ReadOnly);
    SqliteSettings(db).setInt("Mission", 3);
    EXPECT_EQ(missionOf(db), 3);
    EXPECT_TRUE(logged("memory only"));
    // Empty brackets in the log would mean the reason was blank.
    EXPECT_FALSE(logged("()"));  // a reason is always given
}

TEST_F(SaveCases, AFullDiskAtLaunchLeavesTheSaveAndItsCopyAsTheyWere) {
    if (!mountSmallDisk(1024)) {
        GTEST_SKIP() << "needs a tmpfs mount (run as root)";
    }
    writeGoodSave(dir);
    { Database launch(save().string()); }
    fillDisk();
    // Both files are read after a full launch and close and after the disk is filled, so any
    // difference later comes from the launch under test.
    const std::string saveBefore = bytesOf(save());
    const std::string backupBefore = bytesOf(bak());
    {
        Database db(save().string());
        // Any state but Saving passes: the test fixes that the player is warned, not which warning
        // is shown.
        EXPECT_NE(db.saveState(), SaveState::Saving);
        EXPECT_EQ(missionOf(db), 27);  // the player's progress is read
        EXPECT_EQ(coinsOf(db), 340);
    }
    EXPECT_TRUE(namesIn(dir, "save.db.broken-").empty());
    EXPECT_EQ(bytesOf(save()), saveBefore);
    EXPECT_EQ(bytesOf(bak()), backupBefore);
    fs::remove(dir / "filler");
    Database db(save().string());
    EXPECT_EQ(db.saveState(), SaveState::Saving);
    EXPECT_EQ(missionOf(db), 27);
    EXPECT_EQ(coinsOf(db), 340);
}

TEST_F(SaveCases, AReadOnlyFolderIsReadAndTheGameSaysItCannotSave) {
    if (!mountSmallDisk(1024)) {
        GTEST_SKIP() << "needs a tmpfs mount (run as root)";
    }
    writeGoodSave(dir);
    { Database launch(save().string()); }
    // A remount to read-only is refused while a file there is open for writing, so the earlier
    // Databases are closed by now.
    remount(MS_RDONLY);
    {
        Database db(save().string());
        EXPECT_EQ(db.saveState(), SaveState::ReadOnly);
        EXPECT_EQ(missionOf(db), 27);
        EXPECT_EQ(coinsOf(db), 340);
        SqliteSettings(db).setInt("Mission", 30);  // kept for the session
        EXPECT_EQ(missionOf(db), 30);
    }
    remount(0);
    Database db(save().string());
    // Mission 30 lived only in the session's memory, so the save still says 27.
    EXPECT_EQ(missionOf(db), 27);
    EXPECT_TRUE(namesIn(dir, "save.db.broken-").empty());
}

TEST_F(SaveCases,
       ADiskThatFillsDuringPlayRefusesThatPurchaseKeepsPlayingInMemoryAndSavesOnceThereIsRoom) {
    if (!mountSmallDisk(1024)) {
        GTEST_SKIP() << "needs a tmpfs mount (run as root)";
    }
    writeGoodSave(dir);
    Database db(save().string());
    db.flushBackup();
    auto pay = [&](int coins) {
        return db.transaction([&] {
            return db.prepare("INSERT OR REPLACE INTO balances VALUES ('currency_coin', ?1)")
                       .bind(1, coins)
                       .run() &&
                   db.prepare("INSERT OR REPLACE INTO balances VALUES ('Zombie_id', 1)").run();
        });
    };
    fillDisk();
    // Grow the log until the disk refuses a commit.
    bool refused = false;
    // Each pass adds a new row, as i is the key as well as the value. The bound of 2000 ends the
    // test with a failure if no commit is ever refused.
    for (int i = 0; i < 2000 && !refused; ++i) {
        refused = !db.transaction([&] {
            return db.prepare("INSERT OR REPLACE INTO leaderboard VALUES ('board', ?1, ?1)")
                .bind(1, i)
                .run();
        });
    }
    ASSERT_TRUE(refused);
    EXPECT_EQ(db.saveState(), SaveState::Full);
    // What follows is kept in memory, and the notice says why.
    EXPECT_TRUE(pay(100));
    EXPECT_EQ(coinsOf(db), 100);
    fs::remove(dir / "filler");
    // Has to outlast the wait before the file is tried again; with a shorter pause pay(90) could
    // stay in memory.
    std::this_thread::sleep_for(std::chrono::milliseconds(5100));
    EXPECT_TRUE(pay(90));  // tries the file again first
    EXPECT_EQ(db.saveState(), SaveState::Saving);
    db.flushBackup();
    // Reads the safety copy, as `db` still holds the save. 90 rather than 100 shows that the
    // purchase made after the recovery got that far.
    Database reopened((dir / "save.db.bak").string());
    EXPECT_EQ(coinsOf(reopened), 90);
    EXPECT_TRUE(logged("can be written again"));
}
