/*
 * Checks the roster tables at compile time and gives row lookups that tolerate a bad index. The
 * checks tie item ids to names, kinds to index ranges and star values to the grant list, so a
 * table edit that breaks one of these rules stops the build. The lookups return references into
 * the constant tables.
 */
#include "progress/Roster.h"

#include <cassert>

namespace {

constexpr bool endsWithId(std::string_view name, std::string_view itemId) {
    // The size test comes first, so neither substr can start past the end, which would throw.
    return itemId.size() == name.size() + 3 && itemId.substr(0, name.size()) == name &&
           itemId.substr(name.size()) == "_id";
}

constexpr bool itemIdsFollowNames() {
    for (const RosterEntry& e : kRoster) {
        if (!endsWithId(e.name, e.itemId)) {
            return false;
        }
    }
    return true;
}

constexpr bool kindsByIndex() {
    for (int i = 0; i < kRosterSize; ++i) {
        const HeroKind expected = i < kStarHeroCount    ? HeroKind::Star
                                  : i == kFirstFreeHero ? HeroKind::Free
                                                        : HeroKind::Coins;
        if (kRoster[static_cast<size_t>(i)].kind != expected) {
            return false;
        }
    }
    return true;
}

constexpr bool coinPricesNeverFall() {
    // Starts at index 12, the first coin hero with another coin hero before it; equal neighbours
    // such as 10 and 10 pass.
    for (int i = kFirstFreeHero + 2; i < kRosterSize; ++i) {
        if (kRoster[static_cast<size_t>(i)].amount < kRoster[static_cast<size_t>(i - 1)].amount) {
            return false;
        }
    }
    return true;
}

constexpr bool starValuesMatchGrants() {
    for (int i = 0; i < kStarHeroCount; ++i) {
        // The two lists run in opposite directions: i = 0 compares roster index 9 with mission 1,
        // and i = 9 compares index 0 with mission 200.
        if (kRoster[static_cast<size_t>(kStarHeroCount - 1 - i)].amount !=
            heroUnlockMissions[static_cast<size_t>(i)]) {
            return false;
        }
    }
    return true;
}

static_assert(itemIdsFollowNames(), "every item id is the roster name followed by _id");
static_assert(kindsByIndex(), "0-9 star heroes, 10 the free hero, 11-40 coin heroes");
static_assert(coinPricesNeverFall(), "coin prices never fall as the index grows");
static_assert(starValuesMatchGrants(), "star badges show the mission numbers that grant them");
static_assert(kRoster[kFirstFreeHero].name == "Basic" && kRoster[kFirstFreeHero].amount == 0);

}  // namespace

const RosterEntry& rosterEntry(int index) {
    assert(isRosterIndex(index));
    return kRoster[static_cast<size_t>(isRosterIndex(index) ? index : kFirstFreeHero)];
}

const PartLayout& partLayout(int index) {
    assert(isRosterIndex(index));
    return kPartLayout[static_cast<size_t>(isRosterIndex(index) ? index : kFirstFreeHero)];
}
