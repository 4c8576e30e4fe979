/*
 * Checks that the hero tables agree with one another. A hero's index ties together its roster
 * entry and the row that places its body parts, while its item id leads to its price and goods
 * entry in the store's catalogue. Star heroes are granted by missions through a list that runs
 * against the roster order. Only fixed tables are read, so the tests need no booted game and can
 * run in any order.
 */
#include "progress/Roster.h"

#include <gtest/gtest.h>

#include <set>

#include "progress/HalvornStore.h"

TEST(Roster, LooksUpBothWays) {
    struct Case {
        int index;
        const char* name;
        const char* itemId;
        HeroKind kind;
        int amount;
    };
    const Case cases[] = {
        {0, "Samurai", "Samurai_id", HeroKind::Star, 200},
        {9, "Grapplor", "Grapplor_id", HeroKind::Star, 1},
        {10, "Basic", "Basic_id", HeroKind::Free, 0},
        {11, "Neanderthal", "Neanderthal_id", HeroKind::Coins, 10},
        {22, "Amfibia", "Amfibia_id", HeroKind::Coins, 100},
        {33, "Sceleton", "Sceleton_id", HeroKind::Coins, 600},
        {40, "Glamrocker", "Glamrocker_id", HeroKind::Coins, 2000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rosterName(c.index), c.name);
        EXPECT_EQ(rosterItemId(c.index), c.itemId);
        EXPECT_EQ(itemIdFor(c.name), c.itemId);
        EXPECT_EQ(rosterIndexOf(c.name), c.index);
        EXPECT_EQ(rosterIndexOfItem(c.itemId), c.index);
        EXPECT_EQ(rosterEntry(c.index).kind, c.kind) << c.name;
        // For star heroes the amount is the mission number that grants them, 200 for Samurai and 1
        // for Grapplor. For the others it is the price in coins.
        EXPECT_EQ(HalvornStore::getPrice(c.itemId), c.amount) << c.name;
    }
    // Lookups match the exact spelling, and -1 means not found. An item id is not a name either:
    // "Basic" finds nothing where "Basic_id" is wanted.
    EXPECT_EQ(rosterIndexOf("basic"), -1);
    EXPECT_EQ(rosterIndexOf(""), -1);
    EXPECT_EQ(rosterIndexOfItem("Basic"), -1);
    // A currency has no price as a good. The answer -1 keeps it apart from the free hero's price
    // of 0.
    EXPECT_EQ(HalvornStore::getPrice("currency_coin"), -1);
}

TEST(Roster, NamesAreUniqueAndEveryHeroIsInTheCatalogue) {
    std::set<std::string_view> names;
    for (const RosterEntry& e : kRoster) {
        names.insert(e.name);
        const CatalogueGood* good = HalvornStore::findGood(e.itemId);
        // Stops the test here on a missing good, since the lines below read through the pointer.
        ASSERT_NE(good, nullptr) << e.name;
        EXPECT_EQ(good->name, e.name);
        EXPECT_EQ(good->currency, "currency_coin");
        // Star heroes are listed with the coin currency too, so this flag is what keeps them from
        // being sold.
        EXPECT_EQ(good->canBeBought(), e.kind != HeroKind::Star) << e.name;
    }
    // A set drops duplicates, so a repeated name would leave fewer than 41 for the indexes 0 to
    // 40.
    EXPECT_EQ(names.size(), 41u);
    EXPECT_TRUE(HalvornStore::isKnownItem("currency_point"));
    EXPECT_FALSE(HalvornStore::isKnownItem("currency_gem"));
}

TEST(Roster, StarGrantsRunFromGrapplorAtOneToSamuraiAtTwoHundred) {
    // Entry i grants the star hero at index 9 - i.
    EXPECT_EQ(heroUnlockMissions.front(), 1);
    EXPECT_EQ(rosterName(9 - 0), "Grapplor");
    EXPECT_EQ(heroUnlockMissions.back(), 200);
    EXPECT_EQ(rosterName(9 - 9), "Samurai");
    // The third grant belongs to index 9 - 2 = 7, which a list kept in roster order would get
    // wrong.
    EXPECT_EQ(heroUnlockMissions[2], 25);
    EXPECT_EQ(rosterEntry(9 - 2).name, "PaulBunyan");
}

TEST(PartLayout, RowsThatPlaceFiguresDifferently) {
    struct Case {
        int index;
        engine::Vec2 accessory;
        int z;
        float tuck;
        engine::Vec2 pants;
        engine::Vec2 hands;
    };
    const Case cases[] = {
        {0, {0, 144}, -2, 0.75f, {0.5f, 0}, {0.5f, 0.75f}},         // Samurai
        {1, {0, 0}, -2, 0.9f, {0.5f, 0}, {0.5f, 0.76f}},            // Bane: no accessory
        {4, {0, 0}, -2, 0.9f, {0.5f, 0}, {0.48f, 0.8f}},            // Cyclop
        {22, {14, 142}, -2, 0.9f, {0.35f, -0.15f}, {0.5f, 0.77f}},  // Amfibia
        {28, {3, 124}, 1, 0.75f, {0.5f, 0}, {0.5f, 0.75f}},         // Chewbacca: in front
        {30, {0, 0}, -2, 0.9f, {0.5f, 0}, {0.54f, 0.82f}},          // StoneGolem
        {34, {0, 0}, -2, 0.9f, {0.5f, 0}, {0.5f, 0.66f}},           // Knight
        {38, {0, 90}, 1, 0.9f, {0.5f, -0.02f}, {0.5f, 0.76f}},      // Witcher: in front
        {40, {-20, 124}, -2, 0.9f, {0.5f, 0}, {0.5f, 0.75f}},       // Glamrocker
    };
    for (const Case& c : cases) {
        const PartLayout& row = partLayout(c.index);
        EXPECT_EQ(row.accessoryOffset, c.accessory) << c.index;
        EXPECT_EQ(row.accessoryZ, c.z) << c.index;
        EXPECT_FLOAT_EQ(row.pantsTuck, c.tuck) << c.index;
        EXPECT_EQ(row.pantsAnchor, c.pants) << c.index;
        EXPECT_EQ(row.handAnchor, c.hands) << c.index;
    }
    // The offset (0, 0) marks a figure without an accessory. One zero is not enough, as the next
    // line shows with (75, 0).
    EXPECT_FALSE(hasAccessory(partLayout(1)));
    EXPECT_TRUE(hasAccessory(partLayout(7)));  // PaulBunyan (75, 0) has one

    // Only Chewbacca and Witcher draw their accessory in front of the body.
    int inFront = 0;
    // Goes over the whole table and not just the rows above, so a z of 1 set by mistake on any
    // other figure changes the count.
    for (const PartLayout& row : kPartLayout) {
        inFront += row.accessoryZ == 1 ? 1 : 0;
    }
    EXPECT_EQ(inFront, 2);
}
