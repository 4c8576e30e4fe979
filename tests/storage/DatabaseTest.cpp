/*
 * Runs the settings store and the SQLite database under it on real files, through normal use,
 * damage and loss. A typical test writes through one Database, closes it by leaving the scope,
 * spoils or removes save.db, then opens a new Database on the same path and reads what came back.
 * Recovery draws on the safety copy in save.db.bak, which is refreshed at a start and after
 * commits, while a file that cannot be used is renamed to save.db.broken-. SqliteSettings works on
 * a Database handed to it, so the Database is declared first and goes last. The fixture supplies
 * the directory and collects the log lines by which the tests tell one kind of recovery from
 * another.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/storage/Database.h"
#include "engine/platform/storage/SqliteSettings.h"

namespace fs = std::filesystem;
using engine::storage::Database;
using engine::storage::SqliteSettings;

// Gives each test an empty directory of its own and gathers what the engine logs meanwhile in
// `lines`.
class SaveFile : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Test name and process id together keep tests apart when several processes run at once.
        // The directory is emptied first because a leftover save or safety copy would change what
        // the first Database does.
        dir = fs::temp_directory_path() /
              ("gg-storage-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The sink holds `this`, so it has to be taken out before the fixture is destroyed;
        // TearDown() does that first.
        engine::setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override {
        engine::setLogSink({});
        fs::remove_all(dir);
    }

    std::string path() const { return (dir / "save.db").string(); }

    // Truncates, so the bytes replace the old file completely and no tail of a real database is
    // left behind them.
    void writeBytes(const std::string& file, const std::string& bytes) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    // Files in the directory whose name starts with `prefix`.
    std::vector<std::string> filesStartingWith(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            // Searching backwards from position 0 can match only at the very start, which makes
            // this a "starts with" test.
            if (name.rfind(prefix, 0) == 0) {
                out.push_back(name);
            }
        }
        return out;
    }

    // Looks through everything logged since the test began or since it last cleared `lines`.
    bool logged(const std::string& part) const {
        for (const auto& line : lines) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    fs::path dir;
    std::vector<std::string> lines;
};

TEST_F(SaveFile, SettingsSurviveClosingAndReopening) {
    {
        // The scope closes this database before the second one opens, so the values below come
        // from the file and not from memory.
        Database db(path());
        SqliteSettings settings(db);
        settings.setBool("Music", false);
        settings.setBool("NoRate", true);
        settings.setInt("Mission", 42);
        settings.setInt("Negative", -7);
        settings.setInt("Biggest", INT_MAX);
        settings.setFloat("AllTime", 1234.5f);
        settings.setInt("Mission", 43);  // a second write replaces the first
    }
    Database db(path());
    SqliteSettings settings(db);
    // The defaults passed here differ from the stored values, so a value that was lost would show
    // up as its default and fail.
    EXPECT_FALSE(settings.getBool("Music", true));
    EXPECT_TRUE(settings.getBool("NoRate", false));
    EXPECT_EQ(settings.getInt("Mission", 0), 43);
    EXPECT_EQ(settings.getInt("Negative", 0), -7);
    EXPECT_EQ(settings.getInt("Biggest", 0), INT_MAX);
    EXPECT_FLOAT_EQ(settings.getFloat("AllTime", 0), 1234.5f);
    EXPECT_TRUE(settings.has("Music"));
    EXPECT_TRUE(db.isPersistent());
    // A first start with neither a save nor a safety copy is normal and must log nothing, as must
    // the clean reopening.
    EXPECT_TRUE(lines.empty());
}

TEST_F(SaveFile, AbsentKeysAnswerTheirDefaults) {
    Database db(path());
    SqliteSettings settings(db);
    // Asking with both defaults shows that the answer is the caller's and not a fixed one. has()
    // below shows that asking did not store it.
    EXPECT_TRUE(settings.getBool("Sounds", true));
    EXPECT_FALSE(settings.getBool("Sounds", false));
    EXPECT_EQ(settings.getInt("ScrollerPosition", 10), 10);
    EXPECT_FLOAT_EQ(settings.getFloat("TimeCounter", 2.5f), 2.5f);
    EXPECT_FALSE(settings.has("Sounds"));
    // Keys are case-sensitive.
    settings.setInt("Mission", 3);
    EXPECT_EQ(settings.getInt("mission", -1), -1);
}

TEST_F(SaveFile, KeysAreDataNotSql) {
    Database db(path());
    SqliteSettings settings(db);
    // Pasted into a statement as text, the quote and bracket would end it early and the rest would
    // run as SQL. The key has to come back as an ordinary key, with the table still there for
    // "Mission".
    const std::string hostile = "x'); DROP TABLE settings; --";
    settings.setInt(hostile, 5);
    settings.setInt("Mission", 9);
    EXPECT_EQ(settings.getInt(hostile, 0), 5);
    EXPECT_EQ(settings.getInt("Mission", 0), 9);
}

TEST_F(SaveFile, AGarbageFileIsSetAsideWithALogLineAndAFreshSaveWorks) {
    writeBytes(path(), std::string(4096, '\x5a'));
    {
        Database db(path());
        EXPECT_TRUE(db.isPersistent());
        EXPECT_FALSE(db.setAsidePath().empty());
        EXPECT_TRUE(fs::exists(db.setAsidePath()));
        SqliteSettings settings(db);
        // No earlier start has left a safety copy here, so there is nothing to refill from and the
        // new save begins empty.
        EXPECT_EQ(settings.getInt("Mission", 0), 0);
        settings.setInt("Mission", 5);
    }
    EXPECT_TRUE(logged("set aside"));
    EXPECT_EQ(filesStartingWith("save.db.broken-").size(), 1u);
    // The broken file is kept byte for byte for whoever wants to look at it.
    const std::string aside = (dir / filesStartingWith("save.db.broken-")[0]).string();
    EXPECT_EQ(fs::file_size(aside), 4096u);

    // Cleared so that the check below speaks only of the second start, which must find a sound
    // file and set nothing aside.
    lines.clear();
    Database again(path());
    SqliteSettings settings(again);
    EXPECT_EQ(settings.getInt("Mission", 0), 5);
    EXPECT_TRUE(again.setAsidePath().empty());
    EXPECT_FALSE(logged("set aside"));
}

TEST_F(SaveFile, ADamagedSaveIsRefilledFromTheLastGoodCopy) {
    {
        Database db(path());
        SqliteSettings settings(db);
        settings.setInt("Mission", 17);
        // A row outside the settings table, to show that the safety copy covers the balances as
        // well.
        db.exec("INSERT INTO balances (item_id, balance) VALUES ('currency_coin', 250)");
    }
    { Database launch(path()); }  // the next start makes the safety copy
    // The file is destroyed after that start.
    writeBytes(path(), "SQLite format 3\0 but not really");
    // The broken file is set aside and the save rebuilt from the copy made at the start before.
    // Without that start in between, this test would not show which event made the copy.
    Database db(path());
    SqliteSettings settings(db);
    EXPECT_EQ(settings.getInt("Mission", 0), 17);
    auto read = db.prepare("SELECT balance FROM balances WHERE item_id = 'currency_coin'");
    ASSERT_TRUE(read.next());
    EXPECT_EQ(read.columnInt(0), 250);
    EXPECT_TRUE(logged("set aside"));
}

TEST_F(SaveFile, AMissingSaveIsMadeAgainFromTheLastGoodCopy) {
    {
        Database db(path());
        SqliteSettings(db).setInt("Mission", 88);
    }
    { Database launch(path()); }
    // Here there is no file to set aside, so recovery takes another path with its own log line. It
    // depends on the copy that the start above left.
    fs::remove(path());
    Database db(path());
    EXPECT_EQ(SqliteSettings(db).getInt("Mission", 0), 88);
    EXPECT_TRUE(logged("was missing"));
}

// Sets the coin balance in one transaction; false when it did not commit.
static bool pay(Database& db, int balance) {
    // The result of run() is handed back to transaction(), which commits on true. The amount is
    // the new balance, not a difference: paying 500 and then 120 leaves 120.
    return db.transaction([&] {
        return db
            .prepare(
                "INSERT OR REPLACE INTO balances (item_id, balance) VALUES "
                "('currency_coin', ?)")
            .bind(1, balance)
            .run();
    });
}

TEST_F(SaveFile, TheSafetyCopyKeepsUpWithCommittedWorkAndRecoveries) {
    // Answers -1 when there is no row, so a lost balance cannot be mistaken for an empty purse.
    auto coins = [](Database& db) {
        auto read = db.prepare("SELECT balance FROM balances WHERE item_id = 'currency_coin'");
        return read.next() ? read.columnInt(0) : -1;
    };
    {
        Database db(path());
        // Nothing waits for the copy here, so closing the database at the end of the scope must
        // leave it complete: the next block removes the save at once and expects 500.
        ASSERT_TRUE(pay(db, 500));
    }
    {
        // Lost once: rebuilt from the copy; a purchase is committed in that session.
        fs::remove(path());
        Database db(path());
        EXPECT_EQ(coins(db), 500);
        // This commit follows a recovery in the same session. The copy must take it in too, or the
        // last block would find 500 again instead of 120.
        ASSERT_TRUE(pay(db, 120));
    }
    {
        // Lost again without a good start in between: the purchase is still there.
        fs::remove(path());
        Database db(path());
        EXPECT_EQ(coins(db), 120);
    }
}

// The safety copy's thread keeps the copy's file open between copies: a copy removed during
// play is made again by the next commit, not written into the removed file.
TEST_F(SaveFile, ASafetyCopyRemovedDuringPlayIsMadeAgainByTheNextCommit) {
    // Reads the copy with plain SQLite, because opening it as a Database could create or repair
    // it. Read-only mode does not create a missing file, so a copy that is gone gives -1.
    const auto copiedCoins = [this] {
        sqlite3* copy = nullptr;
        long long balance = -1;
        if (sqlite3_open_v2((path() + ".bak").c_str(), &copy, SQLITE_OPEN_READONLY, nullptr) ==
            SQLITE_OK) {
            sqlite3_stmt* read = nullptr;
            sqlite3_prepare_v2(copy, "SELECT balance FROM balances WHERE item_id = 'currency_coin'",
                               -1, &read, nullptr);
            // `read` stays null when the statement cannot be prepared, for example without the
            // table. Finalizing null does nothing, and the handle is closed even after a failed
            // open because SQLite usually still hands one out.
            if (read && sqlite3_step(read) == SQLITE_ROW) {
                balance = sqlite3_column_int64(read, 0);
            }
            sqlite3_finalize(read);
        }
        sqlite3_close_v2(copy);
        return balance;
    };
    Database db(path());
    ASSERT_TRUE(pay(db, 500));
    // The copy is written on another thread, so the test has to wait for it before looking into
    // the file.
    db.flushBackup();
    EXPECT_EQ(copiedCoins(), 500);
    fs::remove(path() + ".bak");
    ASSERT_TRUE(pay(db, 120));
    db.flushBackup();
    EXPECT_EQ(copiedCoins(), 120);
}

TEST_F(SaveFile, AWrongTableIsSetAsideAndTheReadableRowsAreCarriedOver) {
    {
        // Built with plain SQLite so that the file is a valid database with the wrong layout. It
        // opens without trouble, and only a look at its tables can tell that it does not fit.
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(path().c_str(), &raw), SQLITE_OK);
        // A settings table without its type column, beside good balances.
        sqlite3_exec(raw,
                     "CREATE TABLE settings (key TEXT PRIMARY KEY, value);"
                     "CREATE TABLE balances (item_id TEXT PRIMARY KEY, balance INTEGER NOT NULL);"
                     "INSERT INTO balances VALUES ('currency_coin', 77), ('Punk_id', 1);",
                     nullptr, nullptr, nullptr);
        sqlite3_close(raw);
    }
    Database db(path());
    EXPECT_FALSE(db.setAsidePath().empty());
    auto read = db.prepare("SELECT item_id, balance FROM balances ORDER BY item_id");
    std::vector<std::pair<std::string, int64_t>> rows;
    while (read.next()) {
        rows.emplace_back(read.columnText(0), read.columnInt(1));
    }
    // Text sorts by byte value, capitals before small letters, so "Punk_id" comes before
    // "currency_coin".
    EXPECT_EQ(rows, (std::vector<std::pair<std::string, int64_t>>{{"Punk_id", 1},
                                                                  {"currency_coin", 77}}));
    SqliteSettings settings(db);
    // A write and a read that work show that the new settings table has the column the old one
    // lacked.
    settings.setBool("Music", false);
    EXPECT_FALSE(settings.getBool("Music", true));

    // The recovered rows are the newest good state: the safety copy holds them.
    db.flushBackup();
    Database copy(path() + ".bak");
    auto coins = copy.prepare("SELECT balance FROM balances WHERE item_id = 'currency_coin'");
    ASSERT_TRUE(coins.next());
    EXPECT_EQ(coins.columnInt(0), 77);
}

TEST_F(SaveFile, StoredValuesOfTheWrongKindAnswerTheDefaultWithOneLogLinePerKey) {
    Database db(path());
    SqliteSettings settings(db);
    // Rows go in through plain SQL because the setters would not store a value that disagrees with
    // its type. 99999999999 is a whole number but far above INT_MAX, 2147483647.
    db.exec(
        "INSERT INTO settings (key, type, value) VALUES "
        "('TextInt', 'int', 'seven'), ('HugeInt', 'int', 99999999999), "
        "('TwoBool', 'bool', 2), ('RealBool', 'bool', 0.5), ('TextFloat', 'float', 'x'), "
        "('NullFloat', 'float', NULL), ('IntFloat', 'float', 3)");
    struct Case {
        const char* key;
        int expected;
    };
    for (const Case& c : {Case{"TextInt", 11}, Case{"HugeInt", 11}}) {
        EXPECT_EQ(settings.getInt(c.key, 11), c.expected) << c.key;
    }
    // Asked with both defaults, since a 2 read simply as "not zero" would pass the first check by
    // luck.
    EXPECT_TRUE(settings.getBool("TwoBool", true));
    EXPECT_FALSE(settings.getBool("TwoBool", false));
    EXPECT_TRUE(settings.getBool("RealBool", true));
    EXPECT_FLOAT_EQ(settings.getFloat("TextFloat", 1.5f), 1.5f);
    EXPECT_FLOAT_EQ(settings.getFloat("NullFloat", 1.5f), 1.5f);
    EXPECT_FLOAT_EQ(settings.getFloat("IntFloat", 1.5f), 3.0f);  // a whole number is a number
    const size_t linesAfterFirstReads = lines.size();
    // Seven keys were read and six are bad; IntFloat is fine. TwoBool was read twice and still
    // counts once.
    EXPECT_EQ(linesAfterFirstReads, 6u);
    // Another read of a known bad key, even with a different default, must add no line.
    settings.getInt("TextInt", 0);
    EXPECT_EQ(lines.size(), linesAfterFirstReads);
}

TEST_F(SaveFile, ATransactionThatFailsHalfwayLeavesNothingBehind) {
    Database db(path());
    const bool committed = db.transaction([&] {
        auto first = db.prepare("INSERT INTO balances (item_id, balance) VALUES (?1, ?2)");
        first.bind(1, std::string("currency_coin")).bind(2, 10);
        if (!first.run()) {
            return false;
        }
        auto second = db.prepare("INSERT INTO balances (item_id, balance) VALUES (?1, ?2)");
        second.bind(1, std::string("Punk_id"));  // balance left NULL: NOT NULL fails
        // The failed insert makes the whole function answer false, and that is what undoes the
        // first insert, which had succeeded. The count of 0 below proves it.
        return second.run();
    });
    EXPECT_FALSE(committed);
    auto count = db.prepare("SELECT COUNT(*) FROM balances");
    ASSERT_TRUE(count.next());
    EXPECT_EQ(count.columnInt(0), 0);
}
