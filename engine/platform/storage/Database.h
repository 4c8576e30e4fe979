#pragma once
// The save database: one SQLite file (save.db in the writable directory) holding the settings,
// the wallet balances and the local leaderboard. WAL mode: a commit is in the log before it
// returns, so a killed process keeps every commit; the frame's connection never flushes the
// disk, the safety copy's thread does when it moves the log into the file. Every statement is
// prepared with bound parameters; every write is committed as soon as it is made.
//
// Opening never fails and never takes a passing error for damage:
// - one copy of the game writes a data folder: the first holds save.db.lock for its life; a
//   second copy plays on a copy of the save in memory and says so;
// - only a file SQLite itself calls corrupt or not a database, or one that fails its integrity
//   check or holds the game's tables with other columns or keys, is moved aside (with whatever
//   of its rows can still be read carried over);
// - a file that cannot be reached now (full disk, read-only folder, I/O error, locked) is left
//   as it is: the game plays on a copy in memory, says why, and tries the file again later,
//   writing the session's progress there once it can;
// - a missing or empty file, or one holding none of the game's tables, is no save: it is
//   restored from the safety copy save.db.bak when that is a valid save. The restore is built
//   in a file of its own and renamed into place, so a kill during it leaves the old state.
//
// The safety copy is written by a thread of its own after a good start and after every
// committed transaction, never from a save that holds less than it (no rows); the frame that
// commits never waits for it.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/Services.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine::storage {

class Database;

class Statement {
public:
    Statement() = default;
    Statement(sqlite3* db, const char* sql, Database* owner = nullptr);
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
    Database* owner_ = nullptr;
    bool failed_ = false;
};

class Database {
public:
    // Opens (or creates) the database file at `path`.
    explicit Database(const std::string& path);
    // A database that lives in memory only, on purpose (tests): it counts as saving.
    static std::unique_ptr<Database> inMemory();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::string& path() const { return path_; }
    // False while the data lives in memory only.
    bool isPersistent() const { return persistent_; }
    // Saving, or why changes stay in memory.
    SaveState saveState() const { return state_; }
    // Where a broken file was moved at open; empty when nothing was set aside.
    const std::string& setAsidePath() const { return setAside_; }

    // Schema statements (fixed text, never built from outside input).
    bool exec(const char* sql);
    Statement prepare(const char* sql);

    // Runs `work` in one transaction: committed when it returns true, rolled back when it
    // returns false or a statement of the commit fails. Answers whether it was committed. A
    // transaction the disk refused is not made; the ones after it are kept in memory.
    bool transaction(const std::function<bool()>& work);
    // Runs one write outside a transaction (`write` answers whether it succeeded). When the
    // disk refuses it, the database moves to memory and the write is made there.
    bool write(const std::function<bool()>& write);

    // Waits until the safety copy holds every commit made so far.
    void flushBackup();

    std::string lastError() const;
    sqlite3* handle() { return db_; }

    // Called by statements: the code of a failed step.
    void noteFailure(int code, int systemErrno);

private:
    Database() = default;
    void open();
    bool takeFolderLock();
    bool openFile(const std::string& file, int& code, std::string& why);
    bool createSchema(std::string& why);
    // `keepFound`: the file found is moved aside, not removed.
    bool restoreFromBackup(const std::string& why, bool keepFound);
    void setAsideAndStartAfresh(const std::string& why, bool carryRows);
    void playInMemory(SaveState state, const std::string& why);
    void moveToMemoryAfterRefusal();
    void retrySavingIfDue();
    void openInMemory();
    void close();

    void startBackups();
    void requestBackup();
    void stopBackups();
    void backupLoop();
    void writeBackup(sqlite3* source, sqlite3*& copy);

    std::string backupPath() const { return path_ + ".bak"; }

    sqlite3* db_ = nullptr;
    std::string path_;
    std::string setAside_;
    bool persistent_ = true;
    SaveState state_ = SaveState::Saving;
    int lockFd_ = -1;
    // The step that failed most recently since the last check: its code and errno.
    int refusedCode_ = 0;
    int refusedErrno_ = 0;
    int64_t nextRetry_ = 0;  // steady-clock milliseconds
    // In memory: the data started as the file's own state, so it may go back over it.
    bool memoryIsTheFile_ = false;
    std::string holder_;  // the process holding the folder's lock, when another does

    // The safety copy's thread.
    std::thread backups_;
    std::mutex backupMutex_;
    std::condition_variable backupWake_;
    uint64_t backupsAsked_ = 0;
    uint64_t backupsDone_ = 0;
    bool stopping_ = false;
};

// The game's save, engine::files::writablePath("save.db"), opened on first use and kept for the
// whole process.
Database& saveDatabase();
// Points saveDatabase() at another database (tests); nullptr goes back to the save file.
void setSaveDatabase(Database* db);

}  // namespace engine::storage
