#pragma once
// Every balance of the economy: coins, the points of the current run, and hero ownership.
// Balances live in the balances table of the save database and are read from it on every
// call, so they are restored at launch with nothing to load. Each change is committed before
// it is announced to the registered listeners.
//
// A balance never goes below 0 (a take larger than the balance is refused and logged) and a
// lifetime good holds 0 or 1. A purchase changes both balances in one transaction.

#include <functional>
#include <string>
#include <vector>

namespace engine::storage {
class Database;
}

class Wallet {
public:
    // The item, its new balance and the amount added (negative for a take).
    using Listener = std::function<void(const std::string& itemId, int balance, int added)>;

    // The process's wallet, on the game's save.
    static Wallet& getInstance();
    // Points the wallet at another database (tests); nullptr goes back to the save. Listeners
    // are kept.
    void useDatabase(engine::storage::Database* db);

    int getItemBalance(const std::string& itemId);
    // Each answers whether the change was made.
    bool giveItem(const std::string& itemId, int amount);
    bool takeItem(const std::string& itemId, int amount);
    // Takes `amount` (0 takes nothing) and commits whatever `alongside` writes to the save in
    // the same transaction: the take and those writes are kept together or not at all.
    // `alongside` answers false when one of its writes failed. The take is announced once
    // committed.
    bool takeItemWith(const std::string& itemId, int amount,
                      const std::function<bool()>& alongside);
    // Pays the hero's catalogue price in coins and makes it owned. Refused (nothing changes)
    // when the coins do not cover the price, the hero is a star hero or already owned.
    bool buyItem(const std::string& itemId);

    int addCurrencyBalanceListener(Listener listener);
    int addGoodBalanceListener(Listener listener);
    void removeListener(int id);
    void removeAllListeners();

private:
    Wallet() = default;
    engine::storage::Database& db();
    bool writeBalance(const std::string& itemId, long long balance);
    // takeItem and takeItemWith: `alongside` null for a take on its own.
    bool take(const std::string& itemId, int amount, const std::function<bool()>* alongside);
    void announce(const std::string& itemId, int balance, int added);

    struct Registered {
        int id;
        bool currency;
        Listener listener;
    };

    engine::storage::Database* db_ = nullptr;
    std::vector<Registered> listeners_;
    int nextListenerId_ = 1;
};
