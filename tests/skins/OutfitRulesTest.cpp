// The custom hero's rules without a scene: which heroes a parts line offers, the dice's draws,
// the slot rule and the checks on a stored outfit.
#include <gtest/gtest.h>

#include <deque>
#include <set>

#include "engine/core/Services.h"
#include "engine/platform/storage/Database.h"
#include "engine/platform/storage/SqliteSettings.h"
#include "hero/CustomHero.h"
#include "progress/Roster.h"
#include "ui/SkinMenu.h"

namespace {

// The set is captured by value, so the returned test stays valid after the argument has gone.
OwnedTest owning(std::set<int> heroes) {
    return [heroes](int index) { return heroes.count(index) > 0; };
}

}  // namespace

TEST(PartsLines, OnlyTheFreeHeroGivesOneBodyTileAndNoAccessoryTile) {
    const OwnedTest basicOnly = owning({kFirstFreeHero});
    EXPECT_EQ(bodyPartLine(basicOnly), std::vector<int>{kFirstFreeHero});
    EXPECT_TRUE(accessoryLine(basicOnly).empty());
}

TEST(PartsLines, TheFirstStarHeroLendsOnlyItsAccessory) {
    // Hero 0 is owned and belongs to the roster line, yet it must stay out of the body line.
    const OwnedTest owned = owning({0, kFirstFreeHero});
    EXPECT_EQ(bodyPartLine(owned), std::vector<int>{kFirstFreeHero});
    EXPECT_EQ(accessoryLine(owned), std::vector<int>{0});
    EXPECT_EQ(ownedRoster(owned), (std::vector<int>{0, kFirstFreeHero}));
}

TEST(PartsLines, LinesKeepRosterOrderAndSkipHeroesWithoutAccessory) {
    // Bane (1) and Hodor (36) have no accessory; Witcher (38) and Neanderthal (11) do.
    const OwnedTest owned = owning({38, 1, 11, kFirstFreeHero, 36});
    // Both lines run by rising index, whatever the order in which the heroes are named above.
    EXPECT_EQ(bodyPartLine(owned), (std::vector<int>{1, kFirstFreeHero, 11, 36, 38}));
    EXPECT_EQ(accessoryLine(owned), (std::vector<int>{11, 38}));
}

TEST(PartsLines, EveryAccessoryTileHasAnIconScaleThatShowsIt) {
    for (int index = 0; index < kRosterSize; ++index) {
        if (hasAccessory(partLayout(index))) {
            EXPECT_GT(accessoryIconScale(index), 0) << rosterName(index);
        }
    }
    EXPECT_FLOAT_EQ(accessoryIconScale(7), 1.5f);   // PaulBunyan
    EXPECT_FLOAT_EQ(accessoryIconScale(28), 1.0f);  // Chewbacca
    // An index beyond the roster answers 0 and does not fail.
    EXPECT_FLOAT_EQ(accessoryIconScale(1000), 0);
}

TEST(SlotRule, SlotsAboveTheCustomHeroHoldTheRosterHeroOneBelow) {
    struct Case {
        int slot;
        bool custom;
        int index;
    };
    // With the custom hero present, slot 10 is his own and slots up to it keep their number. From
    // 11 on the index is one less, so slot 41 holds hero 40. Without him slot and index are the
    // same.
    for (const Case& c :
         {Case{0, true, 0}, Case{9, true, 9}, Case{10, true, 10}, Case{11, true, 10},
          Case{41, true, 40}, Case{11, false, 11}, Case{40, false, 40}}) {
        EXPECT_EQ(rosterIndexOfSlot(c.slot, c.custom), c.index) << c.slot << " custom " << c.custom;
    }
}

TEST(Outfits, AHeroWithoutAccessoryLendsNone) {
    // The fields are body, head, hands, pants and accessory. A hero fills the first four with his
    // own index, and the last only if he has an accessory.
    EXPECT_EQ(outfitOf(kFirstFreeHero), (Outfit{10, 10, 10, 10, kNoAccessory}));
    EXPECT_EQ(outfitOf(0), (Outfit{0, 0, 0, 0, 0}));
    EXPECT_EQ(outfitOf(1), (Outfit{1, 1, 1, 1, kNoAccessory}));
}

TEST(Dice, AccessoryDrawPicksAHeroOrNoneWithTwoChances) {
    const std::vector<int> heroes = {0, 11, 38};
    // k in 0 ... m + 1: the first m pick a hero, the last two pick none.
    EXPECT_EQ(diceAccessory(heroes, 0), 0);
    // With three heroes k runs from 0 to 4, so two draws in five leave the outfit without an
    // accessory.
    EXPECT_EQ(diceAccessory(heroes, 2), 38);
    EXPECT_EQ(diceAccessory(heroes, 3), kNoAccessory);
    EXPECT_EQ(diceAccessory(heroes, 4), kNoAccessory);
}

TEST(Dice, PartsComeFromTheOwnedListInBodyHeadHandsPantsOrder) {
    // Into the list 10, 11, 16 the remainders 2, 1, 2, 1 pick 16, 11, 16, 11. A draw made in
    // another order would shift these values between the parts.
    std::deque<uint32_t> draws = {5, 1, 2, 7};  // modulo 3: 2, 1, 2, 1
    std::vector<std::pair<int, int>> ranges;
    const Outfit outfit = drawDiceOutfit(
        {10, 11, 16}, {11},
        [&] {
            const uint32_t d = draws.front();
            draws.pop_front();
            return d;
        },
        [&](int lo, int hi) {
            // Records the bounds that were asked for and answers 0, which picks the first
            // accessory hero, 11.
            ranges.emplace_back(lo, hi);
            return 0;
        });
    EXPECT_EQ(outfit, (Outfit{16, 11, 16, 11, 11}));
    // One accessory hero: the draw runs over 0 ... 2.
    EXPECT_EQ(ranges, (std::vector<std::pair<int, int>>{{0, 2}}));
}

TEST(Dice, NoAccessoryHeroesMeansNoAccessoryAndNoDraw) {
    // With no hero to choose from the ranged source must stay untouched; the flag would reveal a
    // call whose result was thrown away.
    bool drew = false;
    const Outfit outfit = drawDiceOutfit(
        {10}, {}, [] { return 123u; },
        [&](int, int) {
            drew = true;
            return 0;
        });
    EXPECT_EQ(outfit, (Outfit{10, 10, 10, 10, kNoAccessory}));
    EXPECT_FALSE(drew);
}

class StoredOutfit : public ::testing::Test {
protected:
    void SetUp() override { engine::services::setSettings(&settings); }
    // The global pointer is cleared before the settings member it points to is destroyed.
    void TearDown() override { engine::services::setSettings(nullptr); }

    // Declared before the settings, which are built on it and must be destroyed first. Being in
    // memory, it starts each test empty.
    std::unique_ptr<engine::storage::Database> db = engine::storage::Database::inMemory();
    engine::storage::SqliteSettings settings{*db};
};

TEST_F(StoredOutfit, RoundTripsWhatWasStored) {
    storeOutfit({16, 27, 30, 22, 19});
    EXPECT_EQ(storedOutfit(owning({10, 16, 27, 30, 22, 19})), (Outfit{16, 27, 30, 22, 19}));
    storeOutfit({16, 27, 30, 22, kNoAccessory});
    EXPECT_EQ(storedOutfit(owning({10, 16, 27, 30, 22})).accessory, kNoAccessory);
}

TEST_F(StoredOutfit, PartsOutsideTheRosterOrNotOwnedAreTheFreeHerosPerPart) {
    // Each part is judged alone: 99 and -4 are no roster heroes and 22 is not owned, so these
    // become 10, while 16 stays. A refused accessory becomes none, not hero 10.
    settings.setInt("FreakBody", 99);
    settings.setInt("FreakHead", -4);
    settings.setInt("FreakHands", 16);      // owned
    settings.setInt("FreakPants", 22);      // not owned
    settings.setInt("FreakAccessory", 19);  // not owned
    EXPECT_EQ(storedOutfit(owning({10, 16})), (Outfit{10, 10, 16, 10, kNoAccessory}));
}

TEST_F(StoredOutfit, AnAccessoryOfAHeroWithoutOneOrOutOfRangeIsNone) {
    // 1 and 36 are in the owned set below, so the lack of an accessory is the only reason to
    // refuse them.
    for (const int stored : {1, 36, 41, 999, -1}) {
        settings.setInt("FreakAccessory", stored);
        EXPECT_EQ(storedOutfit(owning({1, 10, 36})).accessory, kNoAccessory) << stored;
    }
}
