/*
 * Reads, draws and writes outfits of roster indices and puts them on a Hero figure. Values from
 * the settings are checked on the way in by storedOutfit, so storeOutfit writes what it is given.
 * Ownership arrives as an OwnedTest callback, which keeps the list builders and checks independent
 * of the wallet. The lists from ownedRoster and accessoryLine have the form drawDiceOutfit takes,
 * and dressOutfit carries a finished outfit to the figure.
 */
#include "hero/CustomHero.h"

#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "hero/Hero.h"
#include "progress/Roster.h"
#include "progress/Storage.h"
#include "progress/Wallet.h"

namespace {

int accessoryOfHero(int rosterIndex) {
    return hasAccessory(partLayout(rosterIndex)) ? rosterIndex : kNoAccessory;
}

// One stored part: the free hero's when the value is no owned roster hero.
int checkedPart(const char* key, const OwnedTest& owned) {
    // An absent key reads as 0, itself a roster index, so the outcome then depends on whether the
    // first hero is owned.
    const int value = engine::services::settings().getInt(key, 0);
    // The range test comes first because the ownership test and rosterName below work on roster
    // indices. The setting is not rewritten, so a bad value is logged again at the next read.
    if (!isRosterIndex(value)) {
        engine::log(
            "custom hero: \"%s\" holds %d, outside the roster; wearing the basic hero's part", key,
            value);
        return kFirstFreeHero;
    }
    if (!owned(value)) {
        // An absent key reads as its default, the first hero: say which of the two it was.
        engine::log(
            "custom hero: \"%s\" %s %s, who is not owned; wearing the basic hero's part", key,
            engine::services::settings().has(key) ? "names" : "is absent, so its default names",
            rosterName(value).c_str());
        return kFirstFreeHero;
    }
    return value;
}

int checkedAccessory(const OwnedTest& owned) {
    const int value = engine::services::settings().getInt(storage_keys::kFreakAccessory, 0);
    // Tested ahead of the range, since no accessory is a legitimate stored choice and would
    // otherwise be logged as a stray value.
    if (value == kNoAccessory) {
        return kNoAccessory;
    }
    if (!isRosterIndex(value)) {
        engine::log("custom hero: \"%s\" holds %d, neither a roster index nor %d; no accessory",
                    storage_keys::kFreakAccessory, value, kNoAccessory);
        return kNoAccessory;
    }
    if (!owned(value)) {
        engine::log("custom hero: \"%s\" %s %s, who is not owned; no accessory",
                    storage_keys::kFreakAccessory,
                    engine::services::settings().has(storage_keys::kFreakAccessory)
                        ? "names"
                        : "is absent, so its default names",
                    rosterName(value).c_str());
        return kNoAccessory;
    }
    // A hero without an accessory lends none.
    return accessoryOfHero(value);
}

}  // namespace

// ===== the outfit =====

Outfit outfitOf(int rosterIndex) {
    return {rosterIndex, rosterIndex, rosterIndex, rosterIndex, accessoryOfHero(rosterIndex)};
}

// ===== the rules =====

OwnedTest walletOwnership() {
    // The wallet is asked at each call, so a hero bought after the test was made counts as owned.
    return [](int rosterIndex) {
        return isRosterIndex(rosterIndex) &&
               Wallet::getInstance().getItemBalance(rosterItemId(rosterIndex)) > 0;
    };
}

std::vector<int> ownedRoster(const OwnedTest& owned) {
    std::vector<int> line;
    for (int index = 0; index < kRosterSize; ++index) {
        if (owned(index)) {
            line.push_back(index);
        }
    }
    return line;
}

std::vector<int> bodyPartLine(const OwnedTest& owned) {
    std::vector<int> line;
    // Index 0 is skipped here only: the dice list and the stored-part check accept the first hero
    // when owned.
    for (int index = 1; index < kRosterSize; ++index) {
        if (owned(index)) {
            line.push_back(index);
        }
    }
    return line;
}

std::vector<int> accessoryLine(const OwnedTest& owned) {
    std::vector<int> line;
    for (int index = 0; index < kRosterSize; ++index) {
        if (hasAccessory(partLayout(index)) && owned(index)) {
            line.push_back(index);
        }
    }
    return line;
}

int diceAccessory(const std::vector<int>& accessoryHeroes, int k) {
    if (k >= 0 && k < static_cast<int>(accessoryHeroes.size())) {
        return accessoryHeroes[static_cast<size_t>(k)];
    }
    return kNoAccessory;
}

Outfit drawDiceOutfit(const std::vector<int>& owned, const std::vector<int>& accessoryHeroes,
                      const std::function<uint32_t()>& next32,
                      const std::function<int(int lo, int hi)>& uniformInt) {
    // With five owned heroes a draw of 13 gives 13 % 5 = 3, the fourth in the list; an empty list
    // would divide by zero.
    const auto draw = [&] { return owned[next32() % owned.size()]; };
    Outfit outfit;
    outfit.body = draw();
    outfit.head = draw();
    outfit.hands = draw();
    outfit.pants = draw();
    const int m = static_cast<int>(accessoryHeroes.size());
    // With three accessory heroes the range is 0 to 4: 0, 1 and 2 pick a hero, 3 and 4 run past
    // the list and give none.
    outfit.accessory = m == 0 ? kNoAccessory : diceAccessory(accessoryHeroes, uniformInt(0, m + 1));
    return outfit;
}

// ===== the stored outfit =====

Outfit storedOutfit(const OwnedTest& owned) {
    Outfit outfit;
    outfit.body = checkedPart(storage_keys::kFreakBody, owned);
    outfit.head = checkedPart(storage_keys::kFreakHead, owned);
    outfit.hands = checkedPart(storage_keys::kFreakHands, owned);
    outfit.pants = checkedPart(storage_keys::kFreakPants, owned);
    outfit.accessory = checkedAccessory(owned);
    return outfit;
}

void storeOutfit(const Outfit& outfit) {
    Storage& storage = Storage::getInstance();
    storage.setFreakBody(outfit.body);
    storage.setFreakHead(outfit.head);
    storage.setFreakHands(outfit.hands);
    storage.setFreakPants(outfit.pants);
    storage.setFreakAccessory(outfit.accessory);
}

// ===== the figure =====

std::shared_ptr<Hero> insertCustomHero(engine::Node* hostLayer,
                                       std::vector<std::shared_ptr<Hero>>& heroes,
                                       const std::string& baseName) {
    auto custom = std::make_shared<Hero>(hostLayer, baseName, kFirstFreeHero);
    // A line-up shorter than ten takes the figure at its end, because an iterator beyond end() is
    // invalid.
    const auto at = heroes.size() < static_cast<size_t>(kCustomHeroSlot)
                        ? heroes.end()
                        : heroes.begin() + kCustomHeroSlot;
    heroes.insert(at, custom);
    // The new body was built with tag kFirstFreeHero + 100, and a figure pushed from slot 10 to 11
    // must change from tag 110 to 111.
    for (size_t slot = 0; slot < heroes.size(); ++slot) {
        heroes[slot]->setTag(static_cast<int>(slot));
    }
    return custom;
}

// The body goes first because the other parts are measured against its size; setBody also moves
// the figure to the side height. On a locked hero the setters return at once.
void dressOutfit(Hero& hero, const Outfit& outfit) {
    hero.setBody(rosterName(outfit.body));
    hero.setHead(rosterName(outfit.head));
    hero.setHands(rosterName(outfit.hands), outfit.hands);
    hero.setPants(rosterName(outfit.pants), outfit.pants, outfit.body);
    // The range is tested before partLayout is asked, as || stops at the first true condition.
    if (outfit.accessory == kNoAccessory || !isRosterIndex(outfit.accessory) ||
        !hasAccessory(partLayout(outfit.accessory))) {
        hero.setAccessories(rosterName(kFirstFreeHero), kNoAccessory);
    } else {
        hero.setAccessories(rosterName(outfit.accessory), outfit.accessory);
    }
}
