#pragma once
// The save database: one SQLite file (save.db in the writable directory) holding the settings,
// the wallet balances and the local leaderboard. WAL mode; every statement is prepared with
// bound parameters; every write is committed as soon as it is made.
//
// Opening never fails: a missing file is created; a file that cannot be opened, is not a
// database, fails its integrity check or has the wrong tables is moved aside with a log line,
// and a fresh database takes its place, filled from the safety copy (save.db.bak) and then from
// whatever rows of the broken file can still be read. The safety copy is written at every good
// start, after a recovery and after every committed transaction (purchases, mission changes). When
// not even that works the game runs on an in-memory database and says so in the log.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine::storage {

class Statement {
public:
    Statement() = default;
    Statement(sqlite3* db, const char* sql);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return stmt_ != nullptr; }

    // Parameters count from 1, as in SQL.
    Statement& bind(int index, int64_t value);
    Statement& bind(int index, int value) { return bind(index, static_cast<int64_t>(value)); }
    Statement& bind(int index, double value);
    Statement& bind(int index, const std::string& value);

    // Steps once: true while a row is ready. A failure ends the rows and is logged.
    bool next();
    // Steps to the end; true when the statement completed without an error.
    bool run();

    enum class Type { Integer, Real, Text, Blob, Null };
    Type columnType(int column) const;
    int64_t columnInt(int column) const;
    double columnDouble(int column) const;
    std::string columnText(int column) const;

private:
    sqlite3_stmt* stmt_ = nullptr;
    bool failed_ = false;
};

class Database {
public:
    // Opens (or creates) the database file at `path`.
    explicit Database(const std::string& path);
    // A database that lives in memory only.
    static std::unique_ptr<Database> inMemory();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::string& path() const { return path_; }
    // False when the file could not be used and the data lives in memory only.
    bool isPersistent() const { return persistent_; }
    // Where a broken file was moved at open; empty when nothing was set aside.
    const std::string& setAsidePath() const { return setAside_; }

    // Schema statements (fixed text, never built from outside input).
    bool exec(const char* sql);
    Statement prepare(const char* sql);

    // Runs `work` in one transaction: committed when it returns true, rolled back when it
    // returns false or a statement of the commit fails. Answers whether it was committed.
    bool transaction(const std::function<bool()>& work);

    std::string lastError() const;
    sqlite3* handle() { return db_; }

private:
    Database() = default;
    bool openFile(const std::string& file, std::string& why);
    bool createSchema(std::string& why);
    void recoverFromBrokenFile(const std::string& why);
    int copyRowsFrom(const std::string& file);
    void writeBackup();
    std::string backupPath() const { return path_ + ".bak"; }
    void openInMemory();
    void close();

    sqlite3* db_ = nullptr;
    std::string path_;
    std::string setAside_;
    bool persistent_ = true;
    bool busy_ = false;  // the file is locked by another connection, not damaged
};

// The game's save, engine::files::writablePath("save.db"), opened on first use and kept for the
// whole process.
Database& saveDatabase();
// Points saveDatabase() at another database (tests); nullptr goes back to the save file.
void setSaveDatabase(Database* db);

}  // namespace engine::storage
