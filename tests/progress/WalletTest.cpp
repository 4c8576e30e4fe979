/*
 * Checks the Wallet's rules for coins, points and heroes against a real database, together with
 * what its listeners hear. The fixture class registers one listener of each kind and records their
 * calls in order in heard, so a test can compare balances, return values and announcements for the
 * same change. Several tests bypass the Wallet and write rows or a trigger by SQL, to plant values
 * or failures that its own methods would not produce. Tests that judge a single step clear heard
 * after their preparation.
 */
#include "progress/Wallet.h"

#include "tests/progress/SaveFixture.h"

namespace {

// One listener call as recorded: kind tells which of the two listeners heard it, balance is the
// new total and added the signed change, negative for a take.
struct Announcement {
    std::string kind;  // "currency" or "good"
    std::string item;
    int balance;
    int added;
    // Lets whole vectors be compared, so the order of announcements is tested as well as their
    // content.
    bool operator==(const Announcement&) const = default;
};

// Lets GoogleTest print readable entries on a mismatch; it must stay in the same namespace as
// Announcement to be found.
std::ostream& operator<<(std::ostream& out, const Announcement& a) {
    return out << a.kind << " " << a.item << " " << a.balance << " " << a.added;
}

}  // namespace

class WalletTest : public SaveFixture {
protected:
    // Both lambdas capture this. The fixture's TearDown removes them from the Wallet singleton,
    // which would otherwise call into a destroyed test object during the next test.
    void SetUp() override {
        SaveFixture::SetUp();
        wallet.addCurrencyBalanceListener([this](const std::string& item, int balance, int added) {
            heard.push_back({"currency", item, balance, added});
        });
        wallet.addGoodBalanceListener([this](const std::string& item, int balance, int added) {
            heard.push_back({"good", item, balance, added});
        });
    }

    Wallet& wallet = Wallet::getInstance();
    std::vector<Announcement> heard;
};

TEST_F(WalletTest, ANewWalletHoldsNothing) {
    for (const char* item : {"currency_coin", "currency_point", "Basic_id", "Samurai_id"}) {
        EXPECT_EQ(wallet.getItemBalance(item), 0) << item;
    }
}

// Coins and points both reach the currency listener, heroes the other one. Giving 5 coins and
// taking 2 is heard as balance 5, change 5, then balance 3, change -2.
TEST_F(WalletTest, GiveAndTakeAreAnnouncedToTheirOwnListeners) {
    EXPECT_TRUE(wallet.giveItem("Basic_id", 1));
    EXPECT_TRUE(wallet.giveItem("currency_coin", 5));
    EXPECT_TRUE(wallet.giveItem("currency_point", 1));
    EXPECT_TRUE(wallet.takeItem("currency_coin", 2));
    EXPECT_TRUE(wallet.takeItem("currency_point", 1));  // a run start empties the points
    const std::vector<Announcement> expected = {
        {"good", "Basic_id", 1, 1},
        {"currency", "currency_coin", 5, 5},
        {"currency", "currency_point", 1, 1},
        {"currency", "currency_coin", 3, -2},
        {"currency", "currency_point", 0, -1},
    };
    EXPECT_EQ(heard, expected);
}

TEST_F(WalletTest, BalancesAreRestoredAtTheNextLaunch) {
    wallet.giveItem("currency_coin", 120);
    wallet.giveItem("Zeus_id", 1);
    wallet.giveItem("currency_point", 33);
    // The same Wallet object now works on a newly opened Database, so these balances must come
    // from the file.
    openSave();
    EXPECT_EQ(wallet.getItemBalance("currency_coin"), 120);
    EXPECT_EQ(wallet.getItemBalance("Zeus_id"), 1);
    EXPECT_EQ(wallet.getItemBalance("currency_point"), 33);
}

TEST_F(WalletTest, ATakeLargerThanTheBalanceIsRefusedAndLogged) {
    wallet.giveItem("currency_coin", 4);
    // Drops the announcement of the 4 coins just given, so the check below sees only the refused
    // take.
    heard.clear();
    EXPECT_FALSE(wallet.takeItem("currency_coin", 5));
    EXPECT_EQ(wallet.getItemBalance("currency_coin"), 4);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(logged("refused to take 5 of currency_coin"));
    // Taking the exact balance is allowed; a refusal starts at one more.
    EXPECT_TRUE(wallet.takeItem("currency_coin", 4));
    EXPECT_EQ(wallet.getItemBalance("currency_coin"), 0);
}

TEST_F(WalletTest, RefusedChanges) {
    struct Case {
        const char* what;
        bool (Wallet::*op)(const std::string&, int);
        const char* item;
        // The unknown item is taken with amount 0, which no balance is too small for, so the
        // refusal must come from the item's name.
        int amount;
    };
    const Case cases[] = {
        {"give of an unknown item", &Wallet::giveItem, "currency_gem", 1},
        {"negative give", &Wallet::giveItem, "currency_coin", -3},
        {"negative take", &Wallet::takeItem, "currency_coin", -3},
        {"take of an unknown item", &Wallet::takeItem, "Nobody_id", 0},
    };
    Wallet& w = Wallet::getInstance();
    for (const Case& c : cases) {
        EXPECT_FALSE((w.*c.op)(c.item, c.amount)) << c.what;
    }
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(wallet.getItemBalance("currency_coin"), 0);
}

// A hero's balance stops at 1, however often it is given.
TEST_F(WalletTest, AHeroIsOwnedOnce) {
    wallet.giveItem("Basic_id", 1);
    wallet.giveItem("Basic_id", 1);
    EXPECT_EQ(wallet.getItemBalance("Basic_id"), 1);
}

struct PurchaseCase {
    const char* item;
    int coins;
    bool bought;
    int coinsAfter;
};

TEST_F(WalletTest, BuyingHeroes) {
    const PurchaseCase cases[] = {
        {"Neanderthal_id", 10, true, 0},  // exactly the price
        {"Neanderthal_id", 9, false, 9},  // one short
        {"Glamrocker_id", 2500, true, 500},
        {"Samurai_id", 5000, false, 5000},  // star heroes are never bought
        {"Grapplor_id", 5000, false, 5000},
        {"currency_point", 5000, false, 5000},
    };
    for (const PurchaseCase& c : cases) {
        // Clears coins and heroes of the row before. Otherwise the second Neanderthal_id row would
        // be refused because the hero is owned, and not for the missing coin.
        db->exec("DELETE FROM balances");
        wallet.giveItem("currency_coin", c.coins);
        heard.clear();
        EXPECT_EQ(wallet.buyItem(c.item), c.bought) << c.item << " with " << c.coins;
        EXPECT_EQ(wallet.getItemBalance("currency_coin"), c.coinsAfter) << c.item;
        EXPECT_EQ(wallet.getItemBalance(c.item), c.bought ? 1 : 0) << c.item;
        if (c.bought) {
            // The price follows from the row: 2500 - 500 makes 2000 for Glamrocker_id. The payment
            // is announced before the hero.
            const int price = c.coins - c.coinsAfter;
            const std::vector<Announcement> expected = {
                {"currency", "currency_coin", c.coinsAfter, -price}, {"good", c.item, 1, 1}};
            EXPECT_EQ(heard, expected);
        } else {
            EXPECT_TRUE(heard.empty()) << c.item;
        }
    }
}

TEST_F(WalletTest, AnOwnedHeroIsNotPaidForAgain) {
    wallet.giveItem("currency_coin", 100);
    ASSERT_TRUE(wallet.buyItem("Punk_id"));
    // 90 coins are left and the price is 10, so only ownership can stop this second purchase.
    EXPECT_FALSE(wallet.buyItem("Punk_id"));
    EXPECT_EQ(wallet.getItemBalance("currency_coin"), 90);
}

TEST_F(WalletTest, APurchaseCutShortAfterPayingLeavesTheCoins) {
    wallet.giveItem("currency_coin", 50);
    heard.clear();
    // The second write of the purchase (the hero's balance) fails.
    ASSERT_TRUE(db->exec(
        "CREATE TRIGGER refuse_hero BEFORE INSERT ON balances WHEN NEW.item_id = 'Zeus_id' "
        "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END"));
    // RAISE(ABORT) undoes only the statement that fired the trigger. The 20 coins already paid
    // come back only if both writes share a transaction that is rolled back, and the empty heard
    // shows that nothing is announced before the commit.
    EXPECT_FALSE(wallet.buyItem("Zeus_id"));
    EXPECT_EQ(wallet.getItemBalance("currency_coin"), 50);
    EXPECT_EQ(wallet.getItemBalance("Zeus_id"), 0);
    EXPECT_TRUE(heard.empty());

    openSave();  // and so it stays after a restart
    EXPECT_EQ(wallet.getItemBalance("currency_coin"), 50);
    // A trigger is part of the database file, so it is still there after the reopening.
    db->exec("DROP TRIGGER refuse_hero");
    EXPECT_TRUE(wallet.buyItem("Zeus_id"));
    EXPECT_EQ(wallet.getItemBalance("currency_coin"), 30);
}

// A negative coin balance reads as 0 and a hero count of 7 as 1, the most a hero can have. A later
// give builds on that reading: 0 + 3 = 3, not -40 + 3 = -37.
TEST_F(WalletTest, OutOfRangeStoredBalancesAreReadSafely) {
    db->exec(
        "INSERT INTO balances (item_id, balance) VALUES ('currency_coin', -40), "
        "('Punk_id', 7)");
    EXPECT_EQ(wallet.getItemBalance("currency_coin"), 0);
    EXPECT_EQ(wallet.getItemBalance("Punk_id"), 1);
    EXPECT_TRUE(logged("currency_coin is -40"));
    // Giving starts again from the safe reading.
    EXPECT_TRUE(wallet.giveItem("currency_coin", 3));
    EXPECT_EQ(wallet.getItemBalance("currency_coin"), 3);
}

TEST_F(WalletTest, StoredBalancesOfTheWrongKindTakeTheNearestSafeValueWithALogLine) {
    struct Case {
        // Pasted into the statement as it stands, so text carries its own quotes.
        const char* stored;  // SQL literal
        int expected;
        const char* says;
    };
    const Case cases[] = {
        {"99999999999", INT_MAX, "outside"},  // too large for an int
        {"'lots'", 0, "not a whole number"}, {"1e30", INT_MAX, "not a whole number"},
        {"41.6", 42, "not a whole number"},  {"X'00'", 0, "not a whole number"},
    };
    // Numbers too large for an int stop at INT_MAX, 41.6 rounds to 42, and text or a blob counts
    // as 0.
    for (const Case& c : cases) {
        // Four rows expect the same message, so a line left from an earlier row would hide a
        // missing one.
        logLines.clear();
        db->exec("DELETE FROM balances");
        const std::string sql =
            std::string("INSERT INTO balances (item_id, balance) VALUES ('currency_coin', ") +
            c.stored + ")";
        ASSERT_TRUE(db->exec(sql.c_str())) << c.stored;
        EXPECT_EQ(wallet.getItemBalance("currency_coin"), c.expected) << c.stored;
        EXPECT_TRUE(logged(c.says)) << c.stored;
    }
}

// Removal goes by the id returned on adding and affects that listener alone; calls stays at 1
// although the second give succeeds as before.
TEST_F(WalletTest, ARemovedListenerHearsNothing) {
    int calls = 0;
    const int id =
        wallet.addCurrencyBalanceListener([&](const std::string&, int, int) { ++calls; });
    wallet.giveItem("currency_coin", 1);
    wallet.removeListener(id);
    wallet.giveItem("currency_coin", 1);
    EXPECT_EQ(calls, 1);
}

TEST_F(WalletTest, ListenersSeeTheBalanceAlreadyCommitted) {
    // -1 tells a listener that never ran from one that read a balance of 0.
    int seen = -1;
    // Reads the wallet from inside the callback, so the Wallet must allow such a call while
    // announcing and must have stored the new balance by then.
    wallet.addCurrencyBalanceListener(
        [&](const std::string& item, int, int) { seen = wallet.getItemBalance(item); });
    wallet.giveItem("currency_coin", 8);
    EXPECT_EQ(seen, 8);
}
