#include "engine/platform/storage/Database.h"

#include <sqlite3.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// In a page the save folder is a copy of the browser's storage: every commit asks the page to
// write it back (web/index.html), once the statement that committed has finished.
EM_JS(void, askPageToStoreSave, (), {
    if (Module.storeSave) {
        setTimeout(Module.storeSave, 0);
    }
});

static int onSaveCommitted(void*) {
    askPageToStoreSave();
    return 0;  // never turns the commit into a rollback
}
#endif

namespace engine::storage {
namespace fs = std::filesystem;

// ===== statements =====

Statement::Statement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
        engine::log("storage: cannot prepare \"%s\": %s", sql, sqlite3_errmsg(db));
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

Statement::Statement(Statement&& other) noexcept : stmt_(other.stmt_), failed_(other.failed_) {
    other.stmt_ = nullptr;
}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(stmt_);
        stmt_ = other.stmt_;
        failed_ = other.failed_;
        other.stmt_ = nullptr;
    }
    return *this;
}

Statement& Statement::bind(int index, int64_t value) {
    if (stmt_ && sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) {
        failed_ = true;
    }
    return *this;
}

Statement& Statement::bind(int index, double value) {
    if (stmt_ && sqlite3_bind_double(stmt_, index, value) != SQLITE_OK) {
        failed_ = true;
    }
    return *this;
}

Statement& Statement::bind(int index, const std::string& value) {
    if (stmt_ && sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()),
                                   SQLITE_TRANSIENT) != SQLITE_OK) {
        failed_ = true;
    }
    return *this;
}

bool Statement::next() {
    if (!stmt_ || failed_) {
        return false;
    }
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc != SQLITE_DONE) {
        sqlite3* db = sqlite3_db_handle(stmt_);
        engine::log("storage: \"%s\" failed: %s", sqlite3_sql(stmt_), sqlite3_errmsg(db));
        failed_ = true;
    }
    return false;
}

bool Statement::run() {
    while (next()) {
    }
    return stmt_ && !failed_;
}

Statement::Type Statement::columnType(int column) const {
    switch (sqlite3_column_type(stmt_, column)) {
        case SQLITE_INTEGER:
            return Type::Integer;
        case SQLITE_FLOAT:
            return Type::Real;
        case SQLITE_TEXT:
            return Type::Text;
        case SQLITE_BLOB:
            return Type::Blob;
        default:
            return Type::Null;
    }
}

int64_t Statement::columnInt(int column) const {
    return sqlite3_column_int64(stmt_, column);
}
double Statement::columnDouble(int column) const {
    return sqlite3_column_double(stmt_, column);
}

std::string Statement::columnText(int column) const {
    const auto* text = sqlite3_column_text(stmt_, column);
    if (!text) {
        return {};
    }
    return {reinterpret_cast<const char*>(text),
            static_cast<size_t>(sqlite3_column_bytes(stmt_, column))};
}

// ===== schema and the tables carried over when a file is recovered =====
namespace {

struct TableLayout {
    const char* create;
    const char* select;  // every column, for checking the table and for copying its rows
    const char* insert;  // the same columns, as parameters
    int columns;
};

constexpr TableLayout kTables[] = {
    {"CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, type TEXT, value)",
     "SELECT key, type, value FROM settings",
     "INSERT OR REPLACE INTO settings (key, type, value) VALUES (?1, ?2, ?3)", 3},
    {"CREATE TABLE IF NOT EXISTS balances (item_id TEXT PRIMARY KEY, balance INTEGER NOT NULL)",
     "SELECT item_id, balance FROM balances",
     "INSERT OR REPLACE INTO balances (item_id, balance) VALUES (?1, ?2)", 2},
    {"CREATE TABLE IF NOT EXISTS leaderboard (leaderboard_id TEXT NOT NULL, "
     "score INTEGER NOT NULL, achieved INTEGER NOT NULL, "
     "PRIMARY KEY (leaderboard_id, score, achieved))",
     "SELECT leaderboard_id, score, achieved FROM leaderboard",
     "INSERT OR REPLACE INTO leaderboard (leaderboard_id, score, achieved) VALUES (?1, ?2, ?3)", 3},
};

// Copies whatever rows of the known tables can still be read from `from` into `to`, stopping
// at the first row that cannot be read. Answers the number of rows copied.
int copyRows(sqlite3* from, sqlite3* to) {
    int copied = 0;
    for (const TableLayout& table : kTables) {
        sqlite3_stmt* read = nullptr;
        sqlite3_stmt* write = nullptr;
        if (sqlite3_prepare_v2(from, table.select, -1, &read, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(to, table.insert, -1, &write, nullptr) == SQLITE_OK) {
            while (sqlite3_step(read) == SQLITE_ROW) {
                for (int c = 0; c < table.columns; ++c) {
                    sqlite3_bind_value(write, c + 1, sqlite3_column_value(read, c));
                }
                if (sqlite3_step(write) == SQLITE_DONE) {
                    ++copied;
                }
                sqlite3_reset(write);
            }
        }
        sqlite3_finalize(read);
        sqlite3_finalize(write);
    }
    return copied;
}

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// A name beside `file` that is not taken yet: save.db.broken-20240101-120000[-n].
std::string asideName(const std::string& file) {
    const std::string base = file + ".broken-" + timestamp();
    std::string name = base;
    std::error_code ec;
    for (int n = 2; fs::exists(name, ec); ++n) {
        name = base + "-" + std::to_string(n);
    }
    return name;
}

bool moveFile(const std::string& from, const std::string& to) {
    std::error_code ec;
    if (!fs::exists(from, ec)) {
        return true;
    }
    fs::rename(from, to, ec);
    if (ec) {
        engine::log("storage: cannot move %s to %s: %s", from.c_str(), to.c_str(),
                    ec.message().c_str());
        return false;
    }
    return true;
}

}  // namespace

// ===== opening =====

Database::Database(const std::string& path) : path_(path) {
    std::error_code ec;
    const bool missing = !fs::exists(path_, ec);
    std::string why;
    if (openFile(path_, why) && createSchema(why)) {
        if (missing && fs::exists(backupPath(), ec)) {
            const int restored = copyRowsFrom(backupPath());
            engine::log(
                "storage: %s was missing; a fresh save was made with %d rows from the "
                "last good copy",
                path_.c_str(), restored);
        }
        writeBackup();
        return;
    }
    if (busy_) {
        // Another copy of the game holds the save: it is not damaged, so it stays where it is.
        engine::log(
            "storage: %s is in use by another copy of the game (%s); progress of this "
            "session is kept in memory only",
            path_.c_str(), why.c_str());
        openInMemory();
        return;
    }
    recoverFromBrokenFile(why);
}

std::unique_ptr<Database> Database::inMemory() {
    std::unique_ptr<Database> db(new Database());
    db->path_ = ":memory:";
    db->openInMemory();
    return db;
}

Database::~Database() {
    close();
}

void Database::close() {
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

bool Database::openFile(const std::string& file, std::string& why) {
    close();
    const int rc =
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        close();
        return false;
    }
    sqlite3_busy_timeout(db_, 500);
#ifdef __EMSCRIPTEN__
    sqlite3_commit_hook(db_, onSaveCommitted, nullptr);
#endif
    // The integrity check reads every page, so a damaged file is found now and not halfway
    // through a purchase.
    Statement check(db_, "PRAGMA quick_check");
    if (!check.next()) {
        why = sqlite3_errmsg(db_);
        const int code = sqlite3_errcode(db_) & 0xff;
        busy_ = code == SQLITE_BUSY || code == SQLITE_LOCKED;
        close();
        return false;
    }
    if (const std::string verdict = check.columnText(0); verdict != "ok") {
        why = "integrity check: " + verdict;
        close();
        return false;
    }
    check = Statement();
    Statement wal(db_, "PRAGMA journal_mode=WAL");
    if (!wal.next()) {
        why = sqlite3_errmsg(db_);
        close();
        return false;
    }
    persistent_ = true;
    return true;
}

bool Database::createSchema(std::string& why) {
    for (const TableLayout& table : kTables) {
        if (!exec(table.create)) {
            why = lastError();
            return false;
        }
        // A table of that name with other columns is as good as a damaged file.
        Statement probe(db_, table.select);
        if (!probe.ok()) {
            why = lastError();
            return false;
        }
    }
    return true;
}

void Database::openInMemory() {
    close();
    sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    persistent_ = false;
    std::string why;
    createSchema(why);
}

void Database::recoverFromBrokenFile(const std::string& why) {
    close();
    const std::string aside = asideName(path_);
    const bool moved = moveFile(path_, aside);
    if (moved) {
        moveFile(path_ + "-wal", aside + "-wal");
        moveFile(path_ + "-shm", aside + "-shm");
    }
    std::string freshWhy;
    if (!moved || !openFile(path_, freshWhy) || !createSchema(freshWhy)) {
        engine::log(
            "storage: %s cannot be used (%s) and no fresh save can be made there (%s); "
            "progress of this session is kept in memory only",
            path_.c_str(), why.c_str(), freshWhy.c_str());
        openInMemory();
        return;
    }
    setAside_ = aside;

    // First the copy made at the last good start, then whatever the broken file still gives,
    // which is newer where both have a row.
    const int fromBackup = copyRowsFrom(backupPath());
    const int fromBroken = copyRowsFrom(aside);
    engine::log(
        "storage: %s was damaged or unreadable (%s); set aside as %s and a fresh save "
        "started: %d rows from the last good copy, %d rows from the damaged file",
        path_.c_str(), why.c_str(), aside.c_str(), fromBackup, fromBroken);
    // The recovered state is the newest good one: the next recovery starts from it.
    writeBackup();
}

int Database::copyRowsFrom(const std::string& file) {
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        return 0;
    }
    int copied = 0;
    sqlite3* other = nullptr;
    if (sqlite3_open_v2(file.c_str(), &other, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        copied = copyRows(other, db_);
    }
    sqlite3_close_v2(other);
    return copied;
}

void Database::writeBackup() {
    sqlite3* copy = nullptr;
    const std::string file = backupPath();
    bool done = false;
    if (sqlite3_open_v2(file.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
        SQLITE_OK) {
        if (sqlite3_backup* backup = sqlite3_backup_init(copy, "main", db_, "main")) {
            done = sqlite3_backup_step(backup, -1) == SQLITE_DONE;
            sqlite3_backup_finish(backup);
        }
    }
    if (!done) {
        engine::log("storage: cannot write the safety copy %s: %s", file.c_str(),
                    copy ? sqlite3_errmsg(copy) : "cannot open");
    }
    sqlite3_close_v2(copy);
}

// ===== work =====

bool Database::exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        engine::log("storage: \"%s\" failed: %s", sql, error ? error : "unknown error");
        sqlite3_free(error);
        return false;
    }
    return true;
}

Statement Database::prepare(const char* sql) {
    return Statement(db_, sql);
}

bool Database::transaction(const std::function<bool()>& work) {
    if (!exec("BEGIN IMMEDIATE")) {
        return false;
    }
    if (work() && exec("COMMIT")) {
        // A committed purchase or mission change is never newer than the safety copy: losing
        // the main file afterwards must not take it back.
        if (persistent_) {
            writeBackup();
        }
        return true;
    }
    if (!sqlite3_get_autocommit(db_)) {
        exec("ROLLBACK");
    }
    return false;
}

std::string Database::lastError() const {
    return db_ ? sqlite3_errmsg(db_) : "not open";
}

// ===== the process's save =====
namespace {

Database* installed = nullptr;

}  // namespace

Database& saveDatabase() {
    if (installed) {
        return *installed;
    }
    static Database save(engine::files::writablePath("save.db"));
    return save;
}

void setSaveDatabase(Database* db) {
    installed = db;
}

}  // namespace engine::storage
