#pragma once
// The custom hero: the one figure the player dresses from the parts of the heroes they own. It
// stands at line-up slot 10, between the star heroes and the coin heroes, is built on the free
// hero's roster row, and wears an outfit of five roster indices kept in the settings.
//
// The rules here need no scene: which heroes a parts line offers, the dice's draws, the slot
// to roster-index rule and the stored outfit's checks. The scene side (building the figure,
// putting it into the line-up, dressing it) takes the figure and the list it lives in.
//
// Sections: the outfit | the rules | the stored outfit | the figure

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"

class Hero;

// ===== the outfit =====

// Roster indices of the heroes each part comes from; accessory kNoAccessory means none.
struct Outfit {
    int body = 0;
    int head = 0;
    int hands = 0;
    int pants = 0;
    int accessory = 0;

    bool operator==(const Outfit&) const = default;
};

// Every part from one hero; its accessory, or none when it has none.
Outfit outfitOf(int rosterIndex);

// ===== the rules =====

// The line-up slot the custom hero takes.
inline constexpr int kCustomHeroSlot = 10;

// Whether the hero at a roster index is owned; the game asks the wallet.
using OwnedTest = std::function<bool(int rosterIndex)>;
OwnedTest walletOwnership();

// The roster index of a line-up slot: one less above the custom hero's slot once it exists.
constexpr int rosterIndexOfSlot(int slot, bool customHeroExists) {
    return customHeroExists && slot > kCustomHeroSlot ? slot - 1 : slot;
}

// Every owned hero, in roster order: what the dice draws the body parts from.
std::vector<int> ownedRoster(const OwnedTest& owned);
// Heroes a body-part line (hands, head, pants, body) offers, in roster order: every owned hero
// from roster index 1 on (the first star hero lends no body part).
std::vector<int> bodyPartLine(const OwnedTest& owned);
// Heroes the accessory line offers before its no-accessory tile: every owned hero that has an
// accessory.
std::vector<int> accessoryLine(const OwnedTest& owned);

// The dice's accessory: with m heroes to draw from, a draw k in 0 ... m + 1 picks hero k when
// k < m, and no accessory otherwise (each hero 1 / (m + 2), none 2 / (m + 2)).
int diceAccessory(const std::vector<int>& accessoryHeroes, int k);

// A random outfit from the owned heroes: body, head, hands and pants each drawn uniformly
// (next32() modulo the count, repeats allowed), then the accessory as above with the draw
// uniformInt(0, m + 1). An empty accessory list gives no accessory without a draw.
// `owned` must not be empty.
Outfit drawDiceOutfit(const std::vector<int>& owned, const std::vector<int>& accessoryHeroes,
                      const std::function<uint32_t()>& next32,
                      const std::function<int(int lo, int hi)>& uniformInt);

// ===== the stored outfit =====

// The outfit kept in the settings. A part whose index lies outside the roster or names a hero
// the player does not own falls back to the free hero's part (one log line each); a stored
// accessory that is not owned, outside the roster or of a hero without one reads as none.
Outfit storedOutfit(const OwnedTest& owned);
void storeOutfit(const Outfit& outfit);

// ===== the figure =====

// Builds the custom hero on the host layer from the roster name `baseName` (on the free hero's
// row), inserts it into the line-up at slot 10 (every figure from there on moves up one slot)
// and re-tags every figure with its slot. Answers the new figure.
std::shared_ptr<Hero> insertCustomHero(engine::Node* hostLayer,
                                       std::vector<std::shared_ptr<Hero>>& heroes,
                                       const std::string& baseName);

// Dresses a figure part by part in the order body, head, hands, pants (on the new body's tuck),
// accessory.
void dressOutfit(Hero& hero, const Outfit& outfit);
