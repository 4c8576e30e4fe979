/*
 * Keeps typed settings as rows of one SQLite table, a row per key. The typed getters check the
 * storage class and range of the value found, and return the caller's fallback when the row is
 * missing or unfit. The setters share one upsert, run through Database::write so that a refused
 * disk leaves the value in memory.
 */
#include "engine/platform/storage/SqliteSettings.h"

#include <climits>
#include <cmath>

#include "engine/core/Log.h"

namespace engine::storage {
namespace {

constexpr const char* kSelect = "SELECT value FROM settings WHERE key = ?1";
// Replaces the type along with the value, so a key set as an int can later be set as a float.
constexpr const char* kUpsert =
    "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";

}  // namespace

void SqliteSettings::reportBadValue(const std::string& key, const char* why) {
    // insert() reports true only for a new key, so a bad value read every frame is logged once.
    if (reported_.insert(key).second) {
        engine::log("settings: the stored value of \"%s\" %s; using the default", key.c_str(), why);
    }
}

bool SqliteSettings::getBool(const std::string& key, bool fallback) {
    Statement read = db_.prepare(kSelect);
    read.bind(1, key);
    if (!read.next()) {
        return fallback;
    }
    if (read.columnType(0) != Statement::Type::Integer) {
        reportBadValue(key, "is not a yes/no value");
        return fallback;
    }
    const int64_t v = read.columnInt(0);
    if (v != 0 && v != 1) {
        reportBadValue(key, "is neither 0 nor 1");
        return fallback;
    }
    return v == 1;
}

int SqliteSettings::getInt(const std::string& key, int fallback) {
    Statement read = db_.prepare(kSelect);
    read.bind(1, key);
    if (!read.next()) {
        return fallback;
    }
    if (read.columnType(0) != Statement::Type::Integer) {
        reportBadValue(key, "is not a whole number");
        return fallback;
    }
    const int64_t v = read.columnInt(0);
    // Checked at 64 bits before narrowing: 2147483648 gives the fallback, not a wrapped negative.
    if (v < INT_MIN || v > INT_MAX) {
        reportBadValue(key, "is too large");
        return fallback;
    }
    return static_cast<int>(v);
}

float SqliteSettings::getFloat(const std::string& key, float fallback) {
    Statement read = db_.prepare(kSelect);
    read.bind(1, key);
    if (!read.next()) {
        return fallback;
    }
    const auto type = read.columnType(0);
    // Integers pass too, so a stored 3 reads as 3.0.
    if (type != Statement::Type::Real && type != Statement::Type::Integer) {
        reportBadValue(key, "is not a number");
        return fallback;
    }
    const double v = read.columnDouble(0);
    // The bound lies just under the largest float: 1e39 is finite as a double but would not fit
    // the cast.
    if (!std::isfinite(v) || std::fabs(v) > 3.4e38) {
        reportBadValue(key, "is not a finite number");
        return fallback;
    }
    return static_cast<float>(v);
}

void SqliteSettings::write(const std::string& key, const char* type,
                           const std::function<void(Statement&)>& bindValue) {
    const bool saved = db_.write([&] {
        // Prepared inside the callback because a refused write is made again in memory, and a
        // statement belongs to its own connection.
        Statement upsert = db_.prepare(kUpsert);
        bindValue(upsert);
        upsert.bind(1, key).bind(2, std::string(type));
        return upsert.run();
    });
    if (!saved) {
        engine::log("settings: \"%s\" could not be saved: %s", key.c_str(),
                    db_.lastError().c_str());
    }
}

void SqliteSettings::setBool(const std::string& key, bool value) {
    write(key, "bool", [&](Statement& s) { s.bind(3, value ? 1 : 0); });
}

void SqliteSettings::setInt(const std::string& key, int value) {
    write(key, "int", [&](Statement& s) { s.bind(3, value); });
}

void SqliteSettings::setFloat(const std::string& key, float value) {
    write(key, "float", [&](Statement& s) { s.bind(3, static_cast<double>(value)); });
}

// True for any stored row, even one whose value the getters reject.
bool SqliteSettings::has(const std::string& key) {
    Statement read = db_.prepare(kSelect);
    read.bind(1, key);
    return read.next();
}

SaveState SqliteSettings::saveState() {
    return db_.saveState();
}

SqliteSettings& saveSettings() {
    // The database is chosen on the first call; later calls do not ask saveDatabase() again.
    static SqliteSettings settings(saveDatabase());
    return settings;
}

}  // namespace engine::storage
