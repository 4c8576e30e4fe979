/*
 * Keeps item balances as rows of a database table, with each change read, checked and written
 * inside one transaction. Both kinds of take go through one shared method, while giving and buying
 * run transactions of their own. A step that answers false inside the transaction makes the whole
 * call answer false with no announcement. After a commit, the listeners of the matching kind,
 * currency or good, are called with the new balance. No balance is cached here: the object holds
 * just the database pointer and the listener list.
 */
#include "progress/Wallet.h"

#include <cmath>

#include <algorithm>
#include <climits>

#include "engine/core/Log.h"
#include "engine/platform/storage/Database.h"
#include "progress/HalvornStore.h"

namespace {

constexpr const char* kSelect = "SELECT balance FROM balances WHERE item_id = ?1";
// The first write of an item inserts its row and later ones replace the balance. The value is the
// whole new balance, not a difference, so it must come from a read in the same transaction.
constexpr const char* kUpsert =
    "INSERT INTO balances (item_id, balance) VALUES (?1, ?2) "
    "ON CONFLICT(item_id) DO UPDATE SET balance = excluded.balance";

// The highest balance an item may hold.
long long ceilingOf(const std::string& itemId) {
    // Currencies stop at INT_MAX because balances are handed out as int. Any other id, known or
    // not, gets 1.
    return HalvornStore::isCurrency(itemId) ? INT_MAX : 1;
}

}  // namespace

Wallet& Wallet::getInstance() {
    static Wallet wallet;
    return wallet;
}

void Wallet::useDatabase(engine::storage::Database* db) {
    db_ = db;
}

engine::storage::Database& Wallet::db() {
    // Chosen anew on each call, so useDatabase takes effect at the next read or write. The pointer
    // is not owned, and a database set there must outlive its use here.
    return db_ ? *db_ : engine::storage::saveDatabase();
}

int Wallet::getItemBalance(const std::string& itemId) {
    engine::storage::Statement read = db().prepare(kSelect);
    read.bind(1, itemId);
    // An item never written has no row and reads as 0; reading does not create one.
    if (!read.next()) {
        return 0;
    }
    const long long ceiling = ceilingOf(itemId);
    using Type = engine::storage::Statement::Type;
    if (read.columnType(0) != Type::Integer) {
        // A real is taken at its nearest whole value in range; text or anything else is no
        // balance at all.
        long long safe = 0;
        if (read.columnType(0) == Type::Real) {
            const double value = std::round(read.columnDouble(0));
            // The range is tested while the value is still a double, since casting one too large
            // for long long is undefined. A stored 2.6 coins reads as 3, the same value for a hero
            // as 1, and -4.0, NaN or infinity as 0.
            safe = std::isfinite(value) && value > 0
                       ? (value >= static_cast<double>(ceiling) ? ceiling
                                                                : static_cast<long long>(value))
                       : 0;
        }
        engine::log(
            "wallet: the stored balance of %s is not a whole number (\"%s\"); reading it as %lld",
            itemId.c_str(), read.columnText(0).c_str(), safe);
        return static_cast<int>(safe);
    }
    const long long stored = read.columnInt(0);
    if (stored >= 0 && stored <= ceiling) {
        return static_cast<int>(stored);
    }
    // A stored -5 reads as 0 and a hero stored as 3 reads as 1. The row itself stays as it is
    // until the next write replaces it.
    const long long safe = stored < 0 ? 0 : ceiling;
    engine::log("wallet: the stored balance of %s is %lld, outside 0..%lld; reading it as %lld",
                itemId.c_str(), stored, ceiling, safe);
    return static_cast<int>(safe);
}

// Checks no range itself: callers pass a balance already held within 0 and the item's ceiling, and
// call it inside their transaction.
bool Wallet::writeBalance(const std::string& itemId, long long balance) {
    engine::storage::Statement write = db().prepare(kUpsert);
    write.bind(1, itemId).bind(2, static_cast<int64_t>(balance));
    return write.run();
}

bool Wallet::giveItem(const std::string& itemId, int amount) {
    if (!HalvornStore::isKnownItem(itemId) || amount < 0) {
        engine::log("wallet: refused to give %d of %s", amount, itemId.c_str());
        return false;
    }
    int balance = 0;
    const bool committed = db().transaction([&] {
        const long long now = getItemBalance(itemId);
        // Added as long long, so a balance near INT_MAX cannot overflow before the check.
        const long long wanted = now + amount;
        const long long ceiling = ceilingOf(itemId);
        // A currency gift that does not fit is refused whole, not cut down: 2147483640 coins plus
        // 10 stay 2147483640. A good is capped instead, so giving an owned hero again leaves 1.
        if (wanted > ceiling && ceiling == INT_MAX) {
            engine::log("wallet: %s would pass %lld; refused", itemId.c_str(), ceiling);
            return false;
        }
        balance = static_cast<int>(std::min(wanted, ceiling));  // a good is owned once
        return writeBalance(itemId, balance);
    });
    if (!committed) {
        return false;
    }
    announce(itemId, balance, amount);
    return true;
}

bool Wallet::takeItem(const std::string& itemId, int amount) {
    return take(itemId, amount, nullptr);
}

bool Wallet::takeItemWith(const std::string& itemId, int amount,
                          const std::function<bool()>& alongside) {
    return take(itemId, amount, &alongside);
}

bool Wallet::take(const std::string& itemId, int amount, const std::function<bool()>* alongside) {
    if (!HalvornStore::isKnownItem(itemId) || amount < 0) {
        engine::log("wallet: refused to take %d of %s", amount, itemId.c_str());
        return false;
    }
    // With writes of its own alongside, a take of nothing writes and announces nothing.
    const bool nothing = alongside && amount == 0;
    int balance = 0;
    const bool committed = db().transaction([&] {
        const int now = getItemBalance(itemId);
        if (amount > now) {
            engine::log("wallet: refused to take %d of %s, which holds only %d", amount,
                        itemId.c_str(), now);
            return false;
        }
        balance = now - amount;
        // The balance goes first and the caller's writes run only if it succeeded; false from
        // either one fails the transaction.
        return (nothing || writeBalance(itemId, balance)) && (!alongside || (*alongside)());
    });
    if (!committed) {
        return false;
    }
    if (!nothing) {
        announce(itemId, balance, -amount);
    }
    return true;
}

bool Wallet::buyItem(const std::string& itemId) {
    const CatalogueGood* good = HalvornStore::findGood(itemId);
    if (!good || !good->canBeBought()) {
        engine::log("wallet: %s cannot be bought", itemId.c_str());
        return false;
    }
    const std::string coin(good->currency);
    const int price = good->amount;
    int coins = 0;
    const bool committed = db().transaction([&] {
        // Ownership and price are both checked inside the transaction, on the same balances the
        // writes build on. With 100 coins and a price of 80, the coins become 20 and the hero 1.
        if (getItemBalance(itemId) > 0) {
            engine::log("wallet: %s is owned already; nothing bought", itemId.c_str());
            return false;
        }
        const int held = getItemBalance(coin);
        if (held < price) {
            return false;
        }
        coins = held - price;
        // Both writes or neither: a failure of the second rolls the first back.
        return writeBalance(coin, coins) && writeBalance(itemId, 1);
    });
    if (!committed) {
        return false;
    }
    // Both announcements wait for the commit, so a listener that reads either balance sees the
    // finished purchase.
    announce(coin, coins, -price);
    announce(itemId, 1, 1);
    return true;
}

// ===== announcements =====

int Wallet::addCurrencyBalanceListener(Listener listener) {
    // The flag picks which announcements the listener gets: true for currencies, false for goods.
    // Both kinds share one run of ids, so removeListener needs no kind.
    listeners_.push_back({nextListenerId_, true, std::move(listener)});
    return nextListenerId_++;
}

int Wallet::addGoodBalanceListener(Listener listener) {
    listeners_.push_back({nextListenerId_, false, std::move(listener)});
    return nextListenerId_++;
}

void Wallet::removeListener(int id) {
    std::erase_if(listeners_, [id](const Registered& r) { return r.id == id; });
}

void Wallet::removeAllListeners() {
    listeners_.clear();
}

void Wallet::announce(const std::string& itemId, int balance, int added) {
    const bool currency = HalvornStore::isCurrency(itemId);
    // A listener may register or remove listeners while it runs.
    const std::vector<Registered> current = listeners_;
    // Walking the copy keeps the loop valid when the list changes. A listener removed during the
    // round is still called in it, and one added waits for the next announcement.
    for (const Registered& r : current) {
        if (r.currency == currency) {
            r.listener(itemId, balance, added);
        }
    }
}
