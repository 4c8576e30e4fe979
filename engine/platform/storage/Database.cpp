// The save database.
//
// Sections: statements | schema and what a file holds | file helpers | opening | restoring and
//           setting aside | playing in memory and trying again | the safety copy | work |
//           the process's save
#include "engine/platform/storage/Database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// In a page the save folder is a copy of the browser's storage: every commit asks the page to
// write it back (web/index.html), once the statement that committed has finished.
// The JavaScript below keeps its own layout.
// clang-format off
EM_JS(void, askPageToStoreSave, (), {
    if (Module.storeSave) {
        setTimeout(Module.storeSave, 0);
    }
});
// clang-format on

static int onSaveCommitted(void*) {
    askPageToStoreSave();
    return 0;  // never turns the commit into a rollback
}
#endif

namespace engine::storage {
namespace fs = std::filesystem;

namespace {

constexpr int kBusyWaitMs = 500;
// A save that could not be written is tried again at most this often.
constexpr int64_t kRetryEveryMs = 5000;
constexpr const char* kRestoringSuffix = ".restoring";
constexpr const char* kLockSuffix = ".lock";
constexpr const char* kInMemory = ":memory:";

// SQLite's allocation statistics take one lock of the whole library on every allocation, which
// the frame's commits would then share with the safety copy's thread. Set before SQLite starts;
// later calls change nothing.
void configureSqlite() {
    static const bool configured = [] {
        return sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    }();
    (void)configured;
}

int64_t steadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// SQLite's own word that the file is damaged: the only reason to move it aside.
bool isDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// A write the disk refused (as against one the data refused, such as a NOT NULL column).
bool isRefusal(int code) {
    switch (code & 0xff) {
        case SQLITE_FULL:
        case SQLITE_IOERR:
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_AUTH:
            return true;
        default:
            return false;
    }
}

SaveState stateForFailure(int code, int systemErrno) {
    if (systemErrno == ENOSPC || systemErrno == EDQUOT || (code & 0xff) == SQLITE_FULL) {
        return SaveState::Full;
    }
    if (systemErrno == EROFS || systemErrno == EACCES || systemErrno == EPERM) {
        return SaveState::ReadOnly;
    }
    switch (code & 0xff) {
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
        case SQLITE_CANTOPEN:
            return SaveState::ReadOnly;
        default:
            return SaveState::Failing;
    }
}

const char* describe(SaveState state) {
    switch (state) {
        case SaveState::Saving:
            return "saving";
        case SaveState::InUse:
            return "in use by another copy of the game";
        case SaveState::ReadOnly:
            return "cannot be written";
        case SaveState::Full:
            return "cannot be written: the disk is full";
        case SaveState::Failing:
            return "cannot be written now";
    }
    return "";
}

}  // namespace

// ===== statements =====

Statement::Statement(sqlite3* db, const char* sql, Database* owner) : owner_(owner) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
        engine::log("storage: cannot prepare \"%s\": %s", sql, sqlite3_errmsg(db));
        if (owner_) {
            owner_->noteFailure(sqlite3_extended_errcode(db), sqlite3_system_errno(db));
        }
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

Statement::Statement(Statement&& other) noexcept
    : stmt_(other.stmt_), owner_(other.owner_), failed_(other.failed_) {
    other.stmt_ = nullptr;
}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(stmt_);
        stmt_ = other.stmt_;
        owner_ = other.owner_;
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
        if (owner_) {
            owner_->noteFailure(sqlite3_extended_errcode(db), sqlite3_system_errno(db));
        }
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

// ===== schema and what a file holds =====
namespace {

struct Column {
    const char* name;
    int key;  // its place in the primary key from 1; 0 when it is not part of it
};

struct TableLayout {
    const char* name;
    const char* create;
    const char* layout;  // the columns and keys as the table holds them
    const char* count;
    const char* select;  // every column, for copying its rows
    const char* insert;  // the same columns, as parameters
    int columns;
    Column expected[3];
    bool holdsProgress;  // its rows are what a player would miss
};

constexpr TableLayout kTables[] = {
    {"settings",
     "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, type TEXT, value)",
     "PRAGMA table_info(settings)",
     "SELECT COUNT(*) FROM settings",
     "SELECT key, type, value FROM settings",
     "INSERT OR REPLACE INTO settings (key, type, value) VALUES (?1, ?2, ?3)",
     3,
     {{"key", 1}, {"type", 0}, {"value", 0}},
     true},
    {"balances",
     "CREATE TABLE IF NOT EXISTS balances (item_id TEXT PRIMARY KEY, balance INTEGER NOT NULL)",
     "PRAGMA table_info(balances)",
     "SELECT COUNT(*) FROM balances",
     "SELECT item_id, balance FROM balances",
     "INSERT OR REPLACE INTO balances (item_id, balance) VALUES (?1, ?2)",
     2,
     {{"item_id", 1}, {"balance", 0}, {nullptr, 0}},
     true},
    {"leaderboard",
     "CREATE TABLE IF NOT EXISTS leaderboard (leaderboard_id TEXT NOT NULL, "
     "score INTEGER NOT NULL, achieved INTEGER NOT NULL, "
     "PRIMARY KEY (leaderboard_id, score, achieved))",
     "PRAGMA table_info(leaderboard)",
     "SELECT COUNT(*) FROM leaderboard",
     "SELECT leaderboard_id, score, achieved FROM leaderboard",
     "INSERT OR REPLACE INTO leaderboard (leaderboard_id, score, achieved) VALUES (?1, ?2, ?3)",
     3,
     {{"leaderboard_id", 1}, {"score", 2}, {"achieved", 3}},
     false},
};

// What an open file holds.
struct Contents {
    enum Kind {
        Save,        // the game's tables with their keys (some may be missing)
        Empty,       // no tables at all (a new or a 0-byte file)
        Foreign,     // tables, none of them the game's
        WrongTable,  // a table of the game's name with other columns or keys
        Unreadable,  // a read failed: `code` says how
    };
    Kind kind = Unreadable;
    long long rows = 0;  // rows of progress (settings and balances)
    int code = 0;
    int systemErrno = 0;
    std::string why;
};

bool stepAll(sqlite3* db, const char* sql, const std::function<void(sqlite3_stmt*)>& row,
             Contents& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            row(stmt);
        }
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        out.kind = Contents::Unreadable;
        out.code = sqlite3_extended_errcode(db);
        out.systemErrno = sqlite3_system_errno(db);
        out.why = sqlite3_errmsg(db);
        return false;
    }
    return true;
}

std::string text(sqlite3_stmt* stmt, int column) {
    const auto* t = sqlite3_column_text(stmt, column);
    return t ? reinterpret_cast<const char*>(t) : "";
}

// Reads the table's columns: `exists` when it has any, `matches` when they are the game's, with
// its keys. False when they could not be read.
bool readLayout(sqlite3* db, const TableLayout& table, bool& exists, bool& matches, Contents& out) {
    int seen = 0;
    exists = false;
    matches = true;
    const bool read = stepAll(
        db, table.layout,
        [&](sqlite3_stmt* s) {
            exists = true;
            const std::string name = text(s, 1);
            const int key = sqlite3_column_int(s, 5);
            for (int c = 0; c < table.columns; ++c) {
                if (name == table.expected[c].name) {
                    ++seen;
                    matches = matches && key == table.expected[c].key;
                    return;
                }
            }
            // A column of its own is harmless unless every row must give it a value.
            const bool required =
                sqlite3_column_int(s, 3) != 0 && sqlite3_column_type(s, 4) == SQLITE_NULL;
            matches = matches && key == 0 && !required;
        },
        out);
    matches = matches && seen == table.columns;
    return read;
}

Contents examine(sqlite3* db) {
    Contents out;
    int tables = 0;
    int ours = 0;
    if (!stepAll(
            db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'",
            [&](sqlite3_stmt* s) {
                ++tables;
                const std::string name = text(s, 0);
                for (const TableLayout& table : kTables) {
                    ours += name == table.name ? 1 : 0;
                }
            },
            out)) {
        return out;
    }
    if (ours == 0) {
        out.kind = tables == 0 ? Contents::Empty : Contents::Foreign;
        out.why = tables == 0 ? "it holds no tables" : "it holds none of the game's tables";
        return out;
    }
    for (const TableLayout& table : kTables) {
        bool exists = false;
        bool matches = false;
        if (!readLayout(db, table, exists, matches, out)) {
            return out;
        }
        if (exists && !matches) {
            out.kind = Contents::WrongTable;
            out.why = std::string("its table ") + table.name + " has other columns or keys";
            return out;
        }
        if (exists && table.holdsProgress &&
            !stepAll(
                db, table.count, [&](sqlite3_stmt* s) { out.rows += sqlite3_column_int64(s, 0); },
                out)) {
            return out;
        }
    }
    out.kind = Contents::Save;
    return out;
}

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

// ===== file helpers =====

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return stamp;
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

// The file with its journals, moved together so that it stays readable where it goes.
bool moveWithJournals(const std::string& from, const std::string& to) {
    if (!moveFile(from, to)) {
        return false;
    }
    moveFile(from + "-wal", to + "-wal");
    moveFile(from + "-shm", to + "-shm");
    moveFile(from + "-journal", to + "-journal");
    return true;
}

void removeWithJournals(const std::string& file) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        fs::remove(file + suffix, ec);
    }
}

// Opens `file` read-only: with its log where the folder allows, else the file alone, as it lies
// (`whole` false when a log beside it was left unread).
sqlite3* openForReading(const std::string& file, bool& whole) {
    std::error_code ec;
    whole = true;
    if (!fs::is_regular_file(file, ec)) {
        return nullptr;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, kBusyWaitMs);
        Contents probe;
        if (stepAll(
                db, "SELECT COUNT(*) FROM sqlite_master", [](sqlite3_stmt*) {}, probe)) {
            return db;
        }
    }
    sqlite3_close_v2(db);
    db = nullptr;
    // A read-only folder may not let SQLite make the files it reads a WAL database with; the
    // file alone still gives what was last written back into it.
    char* uri = sqlite3_mprintf("file:%s?immutable=1", file.c_str());
    const int rc = sqlite3_open_v2(uri, &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    sqlite3_free(uri);
    if (rc == SQLITE_OK) {
        Contents probe;
        if (stepAll(
                db, "SELECT COUNT(*) FROM sqlite_master", [](sqlite3_stmt*) {}, probe)) {
            whole = !(fs::exists(file + "-wal", ec) && fs::file_size(file + "-wal", ec) > 0);
            return db;
        }
    }
    sqlite3_close_v2(db);
    return nullptr;
}

// The rows of progress of `file` when it is a whole save; -1 when it is none.
long long rowsOfValidSave(const std::string& file) {
    bool whole = true;
    sqlite3* db = openForReading(file, whole);
    if (!db) {
        return -1;
    }
    long long rows = -1;
    Contents check;
    std::string verdict;
    if (stepAll(
            db, "PRAGMA quick_check", [&](sqlite3_stmt* s) { verdict += text(s, 0); }, check) &&
        verdict == "ok") {
        const Contents contents = examine(db);
        if (contents.kind == Contents::Save) {
            rows = contents.rows;
        }
    }
    sqlite3_close_v2(db);
    return rows;
}

bool copyDatabase(sqlite3* from, sqlite3* to) {
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup) {
        return false;
    }
    const bool done = sqlite3_backup_step(backup, -1) == SQLITE_DONE;
    return sqlite3_backup_finish(backup) == SQLITE_OK && done;
}

}  // namespace

// ===== opening =====

Database::Database(const std::string& path) : path_(path) {
    configureSqlite();
    if (!takeFolderLock()) {
        playInMemory(SaveState::InUse, holder_.empty() ? "its lock is held" : "process " + holder_);
        return;
    }
    open();
}

std::unique_ptr<Database> Database::inMemory() {
    configureSqlite();
    std::unique_ptr<Database> db(new Database());
    db->path_ = kInMemory;
    db->openInMemory();
    return db;
}

Database::~Database() {
    stopBackups();
    close();
    if (lockFd_ >= 0) {
        ::close(lockFd_);  // lets go of the lock
    }
}

void Database::close() {
    if (db_) {
        // The last connection to close copies the log into the file: with the disk flushed.
        sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

// One copy of the game writes a data folder. The lock is a file of its own, so that SQLite's
// opening and closing of the save never lets go of it.
bool Database::takeFolderLock() {
#ifdef __EMSCRIPTEN__
    return true;
#else
    const std::string lockPath = path_ + kLockSuffix;
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
    }
    if (fd < 0) {
        return true;  // no lock can be made where nothing can be written: the open finds out why
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        const std::string pid = std::to_string(::getpid()) + "\n";
        if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
            // The number is only for the other copy's message.
        }
        lockFd_ = fd;
        return true;
    }
    char holder[32] = {};
    const ssize_t n = ::pread(fd, holder, sizeof holder - 1, 0);
    ::close(fd);
    holder_ = n > 0 ? std::string(holder, static_cast<size_t>(n)) : "";
    while (!holder_.empty() && (holder_.back() == '\n' || holder_.back() == '\r')) {
        holder_.pop_back();
    }
    return false;
#endif
}

bool Database::openFile(const std::string& file, int& code, std::string& why) {
    close();
    persistent_ = false;
    int rc =
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const auto fail = [&](int failure, const std::string& reason) {
        code = failure;
        why = reason;
        refusedErrno_ = db_ ? sqlite3_system_errno(db_) : errno;
        close();
        return false;
    };
    if (rc != SQLITE_OK) {
        return fail(db_ ? sqlite3_extended_errcode(db_) : rc,
                    db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    }
    sqlite3_busy_timeout(db_, kBusyWaitMs);
#ifdef __EMSCRIPTEN__
    sqlite3_commit_hook(db_, onSaveCommitted, nullptr);
#endif
    // The integrity check reads every page, so a damaged file is found now and not halfway
    // through a purchase.
    Contents check;
    std::string verdict;
    if (!stepAll(
            db_, "PRAGMA quick_check", [&](sqlite3_stmt* s) { verdict += text(s, 0); }, check)) {
        return fail(check.code, check.why);
    }
    if (verdict != "ok") {
        return fail(SQLITE_CORRUPT, "integrity check: " + verdict);
    }
    std::string mode;
    if (!stepAll(
            db_, "PRAGMA journal_mode=WAL", [&](sqlite3_stmt* s) { mode = text(s, 0); }, check)) {
        return fail(check.code, check.why);
    }
    if (sqlite3_db_readonly(db_, "main") == 1 || mode != "wal") {
        return fail(SQLITE_READONLY, "the file or its folder is read-only");
    }
#ifdef __EMSCRIPTEN__
    // In WAL mode a normal sync still keeps every commit when the process is killed (only a
    // power cut can take the last ones back).
    exec("PRAGMA synchronous=NORMAL");
#else
    // The safety copy's thread moves the log back into the file, off the frame, and flushes
    // the disk as it does: its connection syncs the log before copying it into the file and
    // the file after. The frame's own connection never flushes: a commit is written into the
    // log before COMMIT returns, so a killed process keeps it, and a log started afresh after
    // a checkpoint no longer waits for the disk on the frame that commits.
    exec("PRAGMA synchronous=OFF");
    exec("PRAGMA wal_autocheckpoint=0");
#endif
    persistent_ = true;
    return true;
}

bool Database::createSchema(std::string& why) {
    for (const TableLayout& table : kTables) {
        if (!exec(table.create)) {
            why = lastError();
            return false;
        }
    }
    return true;
}

void Database::open() {
    std::error_code ec;
    // A kill during a restore leaves the unfinished copy: the old state is still in place.
    removeWithJournals(path_ + kRestoringSuffix);
    const bool missing = !fs::exists(path_, ec);
    if (missing) {
        // A log without its file belongs to no save, and would be read into the next one.
        removeWithJournals(path_);
        if (restoreFromBackup("was missing", false)) {
            return;
        }
    }
    int code = 0;
    std::string why;
    if (!openFile(path_, code, why)) {
        if (isDamage(code)) {
            setAsideAndStartAfresh(why, true);
        } else {
            playInMemory(stateForFailure(code, refusedErrno_), why);
        }
        return;
    }
    const Contents contents = examine(db_);
    switch (contents.kind) {
        case Contents::Unreadable:
            if (isDamage(contents.code)) {
                setAsideAndStartAfresh(contents.why, true);
            } else {
                playInMemory(stateForFailure(contents.code, contents.systemErrno), contents.why);
            }
            return;
        case Contents::WrongTable:
            setAsideAndStartAfresh(contents.why, true);
            return;
        case Contents::Foreign:
            if (!restoreFromBackup("is not a save of the game (" + contents.why + ")", true)) {
                setAsideAndStartAfresh(contents.why, false);
            }
            return;
        case Contents::Empty:
            if (!missing && restoreFromBackup("is empty (" + contents.why + ")", false)) {
                return;
            }
            break;
        case Contents::Save:
            // A save with nothing in it beside a copy that holds progress is what a restore
            // killed half-way by an older build left.
            if (contents.rows == 0 && restoreFromBackup("holds no progress", true)) {
                return;
            }
            break;
    }
    if (!createSchema(why)) {
        playInMemory(stateForFailure(refusedCode_, refusedErrno_), why);
        return;
    }
    startBackups();
    requestBackup();
}

// ===== restoring and setting aside =====

// Builds the save from the safety copy in a file of its own and renames it into place, so that
// a kill at any moment leaves either the old files or the restored save. Answers false, changing
// nothing, when the copy is no save with progress in it.
bool Database::restoreFromBackup(const std::string& why, bool keepFound) {
    const long long rows = rowsOfValidSave(backupPath());
    if (rows <= 0) {
        return false;
    }
    close();
    const std::string temp = path_ + kRestoringSuffix;
    removeWithJournals(temp);
    bool built = false;
    bool whole = true;
    if (sqlite3* from = openForReading(backupPath(), whole)) {
        sqlite3* to = nullptr;
        if (sqlite3_open_v2(temp.c_str(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) == SQLITE_OK) {
            built = copyDatabase(from, to);
        }
        sqlite3_close_v2(to);
        sqlite3_close_v2(from);
    }
    std::error_code ec;
    if (built && fs::exists(path_, ec)) {
        // What was there is kept beside, unless it held nothing at all.
        if (keepFound) {
            built = moveWithJournals(path_, asideName(path_));
        } else {
            removeWithJournals(path_);
        }
    }
    if (built) {
        fs::rename(temp, path_, ec);
        built = !ec;
    }
    int code = 0;
    std::string openWhy;
    if (!built || !openFile(path_, code, openWhy)) {
        removeWithJournals(temp);
        engine::log("storage: %s %s, and the safety copy %s could not be put in its place (%s)",
                    path_.c_str(), why.c_str(), backupPath().c_str(),
                    built ? openWhy.c_str() : "the restored file could not be written");
        playInMemory(built ? stateForFailure(code, refusedErrno_) : SaveState::Failing,
                     "restoring the safety copy failed");
        return true;
    }
    std::string schemaWhy;
    createSchema(schemaWhy);
    engine::log("storage: %s %s; restored from the safety copy %s (%lld rows of progress)",
                path_.c_str(), why.c_str(), backupPath().c_str(), rows);
    startBackups();
    return true;
}

void Database::setAsideAndStartAfresh(const std::string& why, bool carryRows) {
    close();
    const std::string aside = asideName(path_);
    std::string freshWhy;
    int code = 0;
    if (!moveWithJournals(path_, aside)) {
        playInMemory(SaveState::ReadOnly, why + "; it cannot be moved aside");
        return;
    }
    if (!openFile(path_, code, freshWhy) || !createSchema(freshWhy)) {
        playInMemory(stateForFailure(code, refusedErrno_),
                     why + "; no fresh save can be made: " + freshWhy);
        return;
    }
    setAside_ = aside;

    // First the copy made at the last good start, then whatever the broken file still gives,
    // which is newer where both have a row.
    int fromBackup = 0;
    bool whole = true;
    if (sqlite3* copy =
            rowsOfValidSave(backupPath()) >= 0 ? openForReading(backupPath(), whole) : nullptr) {
        fromBackup = copyRows(copy, db_);
        sqlite3_close_v2(copy);
    }
    int fromBroken = 0;
    if (carryRows) {
        if (sqlite3* broken = openForReading(aside, whole)) {
            fromBroken = copyRows(broken, db_);
            sqlite3_close_v2(broken);
        }
    }
    engine::log(
        "storage: %s was damaged or is not a save (%s); set aside as %s and a fresh save "
        "started: %d rows from the last good copy, %d rows from the file set aside",
        path_.c_str(), why.c_str(), aside.c_str(), fromBackup, fromBroken);
    startBackups();
    // The recovered state is the newest good one: the next recovery starts from it.
    requestBackup();
}

// ===== playing in memory and trying again =====

// The game goes on with what the save held, in memory; the file is left exactly as it is.
void Database::playInMemory(SaveState state, const std::string& why) {
    stopBackups();
    close();
    openInMemory();
    persistent_ = false;
    state_ = state;
    nextRetry_ = steadyMs() + kRetryEveryMs;
    long long rows = -1;
    const char* from = "nothing could be read";
    memoryIsTheFile_ = false;
    for (const std::string& file : {path_, backupPath()}) {
        bool whole = true;
        sqlite3* source = openForReading(file, whole);
        if (!source) {
            continue;
        }
        const bool copied = copyDatabase(source, db_);
        sqlite3_close_v2(source);
        const Contents contents = copied ? examine(db_) : Contents{};
        if (contents.kind == Contents::Save) {
            rows = contents.rows;
            from = file == path_ ? "read from the save" : "read from the safety copy";
            memoryIsTheFile_ = file == path_ && whole;
            break;
        }
        openInMemory();  // nothing usable came: start again from empty tables
    }
    std::string schemaWhy;
    createSchema(schemaWhy);
    if (state == SaveState::InUse) {
        engine::log(
            "storage: %s is in use by another copy of the game (%s); this copy plays on what "
            "it holds (%lld rows of progress) and keeps its own progress in memory only",
            path_.c_str(), why.c_str(), rows);
        return;
    }
    engine::log(
        "storage: %s %s (%s); the file is left as it is, progress of this session is kept in "
        "memory only (%s, %lld rows of progress) and saving is tried again every %lld s",
        path_.c_str(), describe(state), why.empty() ? "no reason given" : why.c_str(), from, rows,
        static_cast<long long>(kRetryEveryMs / 1000));
}

void Database::noteFailure(int code, int systemErrno) {
    if (isRefusal(code)) {
        refusedCode_ = code;
        refusedErrno_ = systemErrno;
    }
}

void Database::moveToMemoryAfterRefusal() {
    const int code = refusedCode_;
    refusedCode_ = 0;
    if (code == 0 || !persistent_) {
        return;
    }
    playInMemory(stateForFailure(code, refusedErrno_), sqlite3_errstr(code));
}

// Puts the session's progress into the file once the file takes writes again. Another copy's
// save is never written: its commits are its own.
void Database::retrySavingIfDue() {
    if (persistent_ || path_ == kInMemory || state_ == SaveState::InUse ||
        steadyMs() < nextRetry_ || !sqlite3_get_autocommit(db_)) {
        return;
    }
    nextRetry_ = steadyMs() + kRetryEveryMs;
    if (lockFd_ < 0 && !takeFolderLock()) {
        return;  // another copy came first: it holds the save now
    }
    sqlite3* memory = db_;
    db_ = nullptr;
    int code = 0;
    std::string why;
    const bool opened = openFile(path_, code, why);
    // Memory that did not start from the file never goes over progress the file holds.
    const bool mayWrite = opened && (memoryIsTheFile_ || examine(db_).rows == 0);
    if (!mayWrite || !copyDatabase(memory, db_)) {
        close();
        db_ = memory;
        persistent_ = false;
        return;
    }
    sqlite3_close_v2(memory);
    state_ = SaveState::Saving;
    engine::log("storage: %s can be written again; the progress of this session is saved there",
                path_.c_str());
    startBackups();
    requestBackup();
}

void Database::openInMemory() {
    close();
    sqlite3_open_v2(kInMemory, &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    persistent_ = false;
    std::string why;
    createSchema(why);
}

// ===== the safety copy =====

void Database::startBackups() {
#ifndef __EMSCRIPTEN__
    if (!persistent_ || backups_.joinable()) {
        return;
    }
    {
        std::lock_guard lock(backupMutex_);
        stopping_ = false;
    }
    backups_ = std::thread([this] { backupLoop(); });
#endif
}

void Database::requestBackup() {
    if (!persistent_) {
        return;
    }
#ifdef __EMSCRIPTEN__
    // A page has no second thread: the copy is made at once.
    sqlite3* copy = nullptr;
    writeBackup(db_, copy);
    sqlite3_close_v2(copy);
#else
    std::lock_guard lock(backupMutex_);
    ++backupsAsked_;
    backupWake_.notify_all();
#endif
}

void Database::flushBackup() {
    std::unique_lock lock(backupMutex_);
    backupWake_.wait(lock,
                     [this] { return backupsDone_ >= backupsAsked_ || !backups_.joinable(); });
}

void Database::stopBackups() {
    if (!backups_.joinable()) {
        return;
    }
    {
        std::lock_guard lock(backupMutex_);
        stopping_ = true;
        backupWake_.notify_all();
    }
    backups_.join();  // a copy still asked for is made first
    std::lock_guard lock(backupMutex_);
    backupsDone_ = backupsAsked_;
    backupWake_.notify_all();
}

void Database::backupLoop() {
    sqlite3* source = nullptr;
    if (sqlite3_open_v2(path_.c_str(), &source, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        engine::log("storage: the safety copy cannot read %s: %s", path_.c_str(),
                    source ? sqlite3_errmsg(source) : "cannot open");
    }
    sqlite3_busy_timeout(source, kBusyWaitMs);
    // Its checkpoints flush the log before copying it into the file, and the file after.
    sqlite3_exec(source, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    // The copy's file stays open between copies: opening and closing a file takes a lock of
    // SQLite's that the frame's commits take too.
    sqlite3* copy = nullptr;
    std::unique_lock lock(backupMutex_);
    while (true) {
        backupWake_.wait(lock, [this] { return stopping_ || backupsAsked_ > backupsDone_; });
        if (backupsAsked_ == backupsDone_) {
            break;  // stopping, with nothing left to copy
        }
        const uint64_t asked = backupsAsked_;
        lock.unlock();
        writeBackup(source, copy);
        // The log goes back into the file here, never on the frame that commits.
        sqlite3_wal_checkpoint_v2(source, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        lock.lock();
        backupsDone_ = asked;
        backupWake_.notify_all();
    }
    lock.unlock();
    sqlite3_close_v2(copy);
    sqlite3_close_v2(source);
}

// Never writes over a copy that holds progress from a save that holds none. `copy` is the
// safety copy's connection, opened here when it is not open (or its file is gone) and closed
// when a copy fails, so that the next one starts afresh.
void Database::writeBackup(sqlite3* source, sqlite3*& copy) {
    if (!source) {
        return;
    }
    Contents contents = examine(source);
    if (contents.kind != Contents::Save) {
        engine::log("storage: the safety copy is not written from %s (%s)", path_.c_str(),
                    contents.why.c_str());
        return;
    }
    const std::string file = backupPath();
    if (contents.rows == 0 && rowsOfValidSave(file) > 0) {
        return;  // a fresh save's first moments: the copy keeps the older progress
    }
    std::error_code ec;
    if (copy && !fs::exists(file, ec)) {
        sqlite3_close_v2(copy);
        copy = nullptr;
    }
    bool done = false;
    if (copy || sqlite3_open_v2(file.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(copy, kBusyWaitMs);
        done = copyDatabase(source, copy);
    }
    if (!done) {
        engine::log("storage: cannot write the safety copy %s: %s", file.c_str(),
                    copy ? sqlite3_errmsg(copy) : "cannot open");
        sqlite3_close_v2(copy);
        copy = nullptr;
    }
}

// ===== work =====

bool Database::exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        engine::log("storage: \"%s\" failed: %s", sql, error ? error : "unknown error");
        noteFailure(sqlite3_extended_errcode(db_), sqlite3_system_errno(db_));
        sqlite3_free(error);
        return false;
    }
    return true;
}

Statement Database::prepare(const char* sql) {
    return Statement(db_, sql, this);
}

bool Database::transaction(const std::function<bool()>& work) {
    retrySavingIfDue();
    refusedCode_ = 0;
    if (!exec("BEGIN IMMEDIATE")) {
        moveToMemoryAfterRefusal();
        return false;
    }
    if (work() && exec("COMMIT")) {
        // A committed purchase or mission change reaches the safety copy too: losing the main
        // file afterwards must not take it back.
        requestBackup();
        return true;
    }
    if (!sqlite3_get_autocommit(db_)) {
        exec("ROLLBACK");
    }
    // Refused by the disk: this one is not made; what follows is kept in memory.
    moveToMemoryAfterRefusal();
    return false;
}

bool Database::write(const std::function<bool()>& write) {
    retrySavingIfDue();
    refusedCode_ = 0;
    if (write()) {
        return true;
    }
    if (refusedCode_ == 0 || !persistent_) {
        return false;
    }
    moveToMemoryAfterRefusal();
    return write();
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
