// The save database's values, as an edited or damaged save might hold them: any kind of value
// (integer, real, text, blob, null) under the keys the game reads, then everything the game
// reads at start and writes in play. Checked as it goes: no balance below 0, no settings read
// out of range.
#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "FuzzCommon.h"
#include "engine/core/Services.h"
#include "engine/platform/storage/Database.h"
#include "engine/platform/storage/SqliteSettings.h"
#include "progress/MissionTable.h"
#include "progress/Missions.h"
#include "progress/Roster.h"
#include "progress/Storage.h"
#include "progress/Wallet.h"

namespace {

// Picked by a byte's remainder, so adding, removing or reordering entries changes what an existing
// corpus input stands for.
const char* const kSettingKeys[] = {"Mission",
                                    "Counter",
                                    "TimeCounter",
                                    "AllTime",
                                    "NoRate",
                                    "FirstRate",
                                    "Year",
                                    "Month",
                                    "Days",
                                    "Music",
                                    "Sounds",
                                    "FreakBody",
                                    "FreakPants",
                                    "FreakHands",
                                    "FreakHead",
                                    "FreakAccessory",
                                    "ScrollerPosition",
                                    "bestScore",
                                    "freakIsUsed",
                                    "TutorialStep1",
                                    "TutorialStep5",
                                    "TutorialStep8"};
const char* const kTypes[] = {"int", "float", "bool", "text", ""};
const char* const kItems[] = {"currency_coin", "currency_point", "Basic_id", "Grapplor_id",
                              "Samurai_id",    "Neanderthal_id", "Zeus_id"};

// Reads the fuzzer's bytes in order; zeros once they run out.
struct Bytes {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool done() const { return at >= size; }
    uint8_t byte() { return at < size ? data[at++] : 0; }
    void raw(void* out, size_t n) {
        std::memset(out, 0, n);
        // The inner min keeps the subtraction from wrapping around when at is past size. With 3
        // bytes left and n = 8, 3 bytes are copied and the other 5 keep the 0 from the memset.
        const size_t take = std::min(n, size - std::min(size, at));
        std::memcpy(out, data + at, take);
        at += take;
    }
    std::string string() {
        const size_t n = std::min<size_t>(byte(), size - std::min(size, at));
        std::string s(reinterpret_cast<const char*>(data + at), n);
        at += n;
        return s;
    }
};

// The first byte picks the kind by its remainder by 5: 7 gives 2, a text. The kind does not depend
// on the column or the declared type, so mismatches are part of the test.
void bindValue(sqlite3_stmt* stmt, int index, Bytes& in) {
    switch (in.byte() % 5) {
        case 0: {
            int64_t v;
            in.raw(&v, sizeof v);
            sqlite3_bind_int64(stmt, index, v);
            break;
        }
        case 1: {
            // Any bit pattern can come up, infinities and NaN included; SQLite stores a NaN as
            // NULL.
            double v;
            in.raw(&v, sizeof v);
            sqlite3_bind_double(stmt, index, v);
            break;
        }
        case 2: {
            const std::string s = in.string();
            // SQLITE_TRANSIENT makes SQLite take its own copy at once. It is needed because s is
            // gone by the time the caller steps the statement.
            sqlite3_bind_text(stmt, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            break;
        }
        case 3: {
            const std::string s = in.string();
            sqlite3_bind_blob(stmt, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            break;
        }
        default:
            sqlite3_bind_null(stmt, index);
    }
}

// Both statements are prepared once and reused for every row. A reset does not clear bindings, so
// each row binds all the parameters of its statement again.
void fill(engine::storage::Database& db, Bytes& in) {
    sqlite3* handle = db.handle();
    sqlite3_stmt* setting = nullptr;
    sqlite3_stmt* balance = nullptr;
    sqlite3_prepare_v2(handle, "INSERT OR REPLACE INTO settings(key, type, value) VALUES(?, ?, ?)",
                       -1, &setting, nullptr);
    // The column is declared NOT NULL INTEGER, but SQLite keeps what it is given.
    sqlite3_prepare_v2(handle, "INSERT OR REPLACE INTO balances(item_id, balance) VALUES(?, ?)", -1,
                       &balance, nullptr);
    // The cap of 64 rows bounds the work of one input. A row begun on the last byte is still
    // written, with zeros for the bytes it lacks.
    for (int row = 0; row < 64 && !in.done(); ++row) {
        const uint8_t what = in.byte();
        // The lowest bit picks the table: an odd byte writes a setting, an even one a balance.
        if (what & 1) {
            const char* key = kSettingKeys[in.byte() % std::size(kSettingKeys)];
            // The type name is drawn apart from the value, so a row may say "int" and hold a blob.
            const char* type = kTypes[in.byte() % std::size(kTypes)];
            // The keys and type names are literals that live as long as the program, so
            // SQLITE_STATIC can spare the copy.
            sqlite3_bind_text(setting, 1, key, -1, SQLITE_STATIC);
            sqlite3_bind_text(setting, 2, type, -1, SQLITE_STATIC);
            bindValue(setting, 3, in);
            sqlite3_step(setting);
            // A statement that has been stepped must be reset before it takes new bindings.
            sqlite3_reset(setting);
        } else {
            const char* item = kItems[in.byte() % std::size(kItems)];
            sqlite3_bind_text(balance, 1, item, -1, SQLITE_STATIC);
            bindValue(balance, 2, in);
            sqlite3_step(balance);
            sqlite3_reset(balance);
        }
    }
    sqlite3_finalize(setting);
    sqlite3_finalize(balance);
}

// The abort is what makes the fuzzer report the input as a crash. Unlike assert, it also works in
// builds with NDEBUG.
void require(bool holds) {
    if (!holds) {
        std::abort();
    }
}

}  // namespace

// Each input gets a new in-memory database, but the wallet, the storage and the settings hook are
// shared by the whole process. They are pointed at this run's objects first and let go of them at
// the end.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    const auto db = engine::storage::Database::inMemory();
    engine::storage::SqliteSettings settings(*db);
    engine::services::setSettings(&settings);
    Wallet& wallet = Wallet::getInstance();
    wallet.useDatabase(db.get());
    Bytes in{data, size};
    fill(*db, in);

    // What the game reads at start.
    Storage& storage = Storage::getInstance();
    const int mission = storage.getMission();
    // kMissionCount itself is allowed, so code that uses the mission as an index must handle that
    // value.
    require(mission >= 0 && mission <= kMissionCount);
    require(storage.getCounter() >= 0);
    // Infinity passes the test against 0, so the finite check has to stand beside it.
    require(std::isfinite(storage.getTimeCounter()) && storage.getTimeCounter() >= 0);
    require(std::isfinite(storage.getAllTime()) && storage.getAllTime() >= 0);
    const int month = storage.getMonth();
    require(month >= 0 && month <= 11);
    (void)storage.daysSinceStamp();
    (void)storage.shouldOpenRatePopUp(false);
    for (const int part : {storage.getFreakBody(), storage.getFreakPants(), storage.getFreakHands(),
                           storage.getFreakHead()}) {
        require(isRosterIndex(part));
    }
    const int accessory = storage.getFreakAccessory();
    // Unlike the four body parts above, the accessory may also be absent.
    require(accessory == kNoAccessory || isRosterIndex(accessory));
    const int position = storage.getLastScrollerPosition();
    // The upper end is included here: a position equal to kRosterSize passes, though it is one
    // past the last index of a roster of that size.
    require(position >= 0 && position <= kRosterSize);
    require(storage.getBestScore() >= 0);
    Missions missions;
    (void)missions.getCount();
    (void)missions.getCounter();
    (void)missions.isMissionDone();
    for (const char* item : kItems) {
        require(wallet.getItemBalance(item) >= 0);
    }

    // What play writes on top: a coin, a run's score, a purchase, a skip, the play time.
    wallet.giveItem("currency_coin", 1);
    wallet.giveItem("currency_point", 1);
    // The stored balance may already be close to the largest integer, so a sum that wrapped around
    // would show up here as a negative number.
    const int coins = wallet.getItemBalance("currency_coin");
    require(coins >= 0);
    // The purchase is tried only with 10 coins or more, so this does not test buying with too few.
    if (coins >= 10) {
        wallet.buyItem("Neanderthal_id");
    }
    (void)Missions().skipMission(Storage::getInstance().getMission());
    storage.addSessionTime(1.5f);
    // The stored time may be huge already; adding to it must not give infinity or NaN.
    require(std::isfinite(storage.getAllTime()));
    // The purchase and the skip may have changed balances since the first check, so every item is
    // checked again.
    for (const char* item : kItems) {
        require(wallet.getItemBalance(item) >= 0);
    }

    // The wallet and the settings hook outlive this call, while db and settings are destroyed on
    // return. Without these calls the next input would start with pointers to dead objects.
    wallet.removeAllListeners();
    wallet.useDatabase(nullptr);
    engine::services::setSettings(nullptr);
    return 0;
}
