#pragma once
// The 41 heroes: order, names, item ids, kind and catalogue amount, the star grant list, and
// the per-hero figure layout (part offsets, anchors, accessory z-order). Constant data, one row
// per roster index; everything else reads it from here.
//
// Sections: kinds and rows | the roster | the part layout | lookups

#include <array>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

// ===== kinds and rows =====

enum class HeroKind {
    Star,   // won through missions, never bought
    Free,   // owned from the first launch
    Coins,  // bought for coins
};

struct RosterEntry {
    std::string_view name;
    std::string_view itemId;
    HeroKind kind;
    int amount;  // coins for a coin hero, the star value for a star hero, 0 for the free hero
};

struct PartLayout {
    engine::Vec2 accessoryOffset;  // (0, 0): the hero has no accessory
    int accessoryZ;
    float pantsTuck;
    engine::Vec2 pantsAnchor;
    engine::Vec2 handAnchor;
};

// ===== the roster =====

inline constexpr int kRosterSize = 41;
inline constexpr int kFirstFreeHero = 10;  // "Basic", in the middle of the line-up
inline constexpr int kStarHeroCount = 10;  // indices 0-9
// The custom-hero accessory value meaning "no accessory".
inline constexpr int kNoAccessory = 1000;

inline constexpr std::array<RosterEntry, kRosterSize> kRoster = {{
    {"Samurai", "Samurai_id", HeroKind::Star, 200},
    {"Bane", "Bane_id", HeroKind::Star, 175},
    {"Amazon", "Amazon_id", HeroKind::Star, 150},
    {"Terminator", "Terminator_id", HeroKind::Star, 125},
    {"Cyclop", "Cyclop_id", HeroKind::Star, 100},
    {"Ktulhu", "Ktulhu_id", HeroKind::Star, 75},
    {"Eagle", "Eagle_id", HeroKind::Star, 50},
    {"PaulBunyan", "PaulBunyan_id", HeroKind::Star, 25},
    {"Robo", "Robo_id", HeroKind::Star, 10},
    {"Grapplor", "Grapplor_id", HeroKind::Star, 1},
    {"Basic", "Basic_id", HeroKind::Free, 0},
    {"Neanderthal", "Neanderthal_id", HeroKind::Coins, 10},
    {"Punk", "Punk_id", HeroKind::Coins, 10},
    {"Zeus", "Zeus_id", HeroKind::Coins, 20},
    {"Pharaoh", "Pharaoh_id", HeroKind::Coins, 20},
    {"Mongol", "Mongol_id", HeroKind::Coins, 30},
    {"KingKong", "KingKong_id", HeroKind::Coins, 30},
    {"Frankenstein", "Frankenstein_id", HeroKind::Coins, 50},
    {"Cheerleader", "Cheerleader_id", HeroKind::Coins, 50},
    {"Minotaur", "Minotaur_id", HeroKind::Coins, 70},
    {"Vricul", "Vricul_id", HeroKind::Coins, 70},
    {"Zephyr", "Zephyr_id", HeroKind::Coins, 100},
    {"Amfibia", "Amfibia_id", HeroKind::Coins, 100},
    {"Blade", "Blade_id", HeroKind::Coins, 150},
    {"Dovahkiin", "Dovahkiin_id", HeroKind::Coins, 150},
    {"KhalDrogo", "KhalDrogo_id", HeroKind::Coins, 200},
    {"Shark", "Shark_id", HeroKind::Coins, 200},
    {"Gandalf", "Gandalf_id", HeroKind::Coins, 250},
    {"Chewbacca", "Chewbacca_id", HeroKind::Coins, 300},
    {"Claymore", "Claymore_id", HeroKind::Coins, 400},
    {"StoneGolem", "StoneGolem_id", HeroKind::Coins, 400},
    {"Hoplite", "Hoplite_id", HeroKind::Coins, 500},
    {"Groot", "Groot_id", HeroKind::Coins, 500},
    {"Sceleton", "Sceleton_id", HeroKind::Coins, 600},
    {"Knight", "Knight_id", HeroKind::Coins, 700},
    {"Popeye", "Popeye_id", HeroKind::Coins, 800},
    {"Hodor", "Hodor_id", HeroKind::Coins, 1000},
    {"Colossal", "Colossal_id", HeroKind::Coins, 1250},
    {"Witcher", "Witcher_id", HeroKind::Coins, 1500},
    {"Fairy", "Fairy_id", HeroKind::Coins, 1750},
    {"Glamrocker", "Glamrocker_id", HeroKind::Coins, 2000},
}};

// Entry i is the mission number that grants the star hero at roster index 9 - i.
inline constexpr std::array<int, kStarHeroCount> heroUnlockMissions = {1,   10,  25,  50,  75,
                                                                       100, 125, 150, 175, 200};

// ===== the part layout, by roster index =====

inline constexpr std::array<PartLayout, kRosterSize> kPartLayout = {{
    {{0, 144}, -2, 0.75f, {0.5f, 0}, {0.5f, 0.75f}},        // Samurai
    {{0, 0}, -2, 0.9f, {0.5f, 0}, {0.5f, 0.76f}},           // Bane
    {{0, 125}, -2, 0.9f, {0.5f, 0}, {0.5f, 0.77f}},         // Amazon
    {{25, 146}, -2, 0.9f, {0.5f, 0}, {0.5f, 0.78f}},        // Terminator
    {{0, 0}, -2, 0.9f, {0.5f, 0}, {0.48f, 0.8f}},           // Cyclop
    {{0, 225}, -2, 0.9f, {0.5f, 0}, {0.5f, 0.75f}},         // Ktulhu
    {{0, 135}, -2, 0.85f, {0.5f, 0}, {0.5f, 0.75f}},        // Eagle
    {{75, 0}, -2, 0.9f, {0.5f, 0}, {0.5f, 0.76f}},          // PaulBunyan
    {{0, 0}, -2, 0.9f, {0.5f, 0}, {0.5f, 0.76f}},           // Robo
    {{0, 0}, -2, 0.9f, {0.5f, 0}, {0.5f, 0.75f}},           // Grapplor
    {{0, 0}, -2, 0.9f, {0.5f, 0}, {0.5f, 0.78f}},           // Basic
    {{0, 230}, -2, 0.9f, {0.5f, 0}, {0.5f, 0.76f}},         // Neanderthal
    {{0, 0}, -2, 0.9f, {0.5f, 0}, {0.5f, 0.76f}},           // Punk
    {{0, 0}, -2, 0.9f, {0.5f, 0}, {0.5f, 0.79f}},           // Zeus
    {{0, 150}, -2, 0.9f, {0.5f, 0}, {0.5f, 0.79f}},         // Pharaoh
    {{0, 0}, -2, 0.9f, {0.5f, 0}, {0.5f, 0.76f}},           // Mongol
    {{0, 0}, -2, 0.75f, {0.5f, 0}, {0.5f, 0.75f}},          // KingKong
    {{0, 0}, -2, 0.9f, {0.5f, 0}, {0.5f, 0.77f}},           // Frankenstein
    {{0, 0}, -2, 0.9f, {0.5f, 0}, {0.5f, 0.75f}},           // Cheerleader
    {{0, 300}, -2, 0.9f, {0.5f, 0}, {0.5f, 0.75f}},         // Minotaur
    {{88, 190}, -2, 0.9f, {0.5f, 0}, {0.5f, 0.75f}},        // Vricul
    {{0, 0}, -2, 0.9f, {0.5f, 0}, {0.5f, 0.75f}},           // Zephyr
    {{14, 142}, -2, 0.9f, {0.35f, -0.15f}, {0.5f, 0.77f}},  // Amfibia
    {{0, 30}, -2, 0.9f, {0.5f, 0}, {0.49f, 0.75f}},         // Blade
    {{0, 0}, -2, 0.9f, {0.5f, 0}, {0.5f, 0.75f}},           // Dovahkiin
    {{26, 131}, -2, 0.9f, {0.5f, 0}, {0.5f, 0.75f}},        // KhalDrogo
    {{36, 124}, -2, 0.9f, {0.5f, 0}, {0.5f, 0.74f}},        // Shark
    {{54, 158}, -2, 0.75f, {0.5f, 0}, {0.5f, 0.75f}},       // Gandalf
    {{3, 124}, 1, 0.75f, {0.5f, 0}, {0.5f, 0.75f}},         // Chewbacca
    {{37, 129}, -2, 0.8f, {0.5f, 0}, {0.5f, 0.75f}},        // Claymore
    {{0, 0}, -2, 0.9f, {0.5f, 0}, {0.54f, 0.82f}},          // StoneGolem
    {{0, 132}, -2, 0.9f, {0.5f, 0}, {0.5f, 0.75f}},         // Hoplite
    {{100, 250}, -2, 0.9f, {0.5f, 0}, {0.5f, 0.78f}},       // Groot
    {{0, 250}, -2, 0.9f, {0.5f, 0}, {0.5f, 0.77f}},         // Sceleton
    {{0, 0}, -2, 0.9f, {0.5f, 0}, {0.5f, 0.66f}},           // Knight
    {{106, 240}, -2, 0.9f, {0.5f, 0}, {0.5f, 0.74f}},       // Popeye
    {{0, 0}, -2, 0.9f, {0.5f, 0}, {0.5f, 0.78f}},           // Hodor
    {{0, 0}, -2, 0.9f, {0.5f, 0}, {0.5f, 0.77f}},           // Colossal
    {{0, 90}, 1, 0.9f, {0.5f, -0.02f}, {0.5f, 0.76f}},      // Witcher
    {{0, 125}, -2, 0.9f, {0.5f, 0}, {0.52f, 0.76f}},        // Fairy
    {{-20, 124}, -2, 0.9f, {0.5f, 0}, {0.5f, 0.75f}},       // Glamrocker
}};

// ===== lookups =====

constexpr bool isRosterIndex(int index) {
    return index >= 0 && index < kRosterSize;
}

// Index of a roster name, found by comparing with each name in order; -1 when there is none.
constexpr int rosterIndexOf(std::string_view name) {
    for (int i = 0; i < kRosterSize; ++i) {
        if (kRoster[static_cast<size_t>(i)].name == name) {
            return i;
        }
    }
    return -1;
}

// Index of an item id; -1 when it names no hero.
constexpr int rosterIndexOfItem(std::string_view itemId) {
    for (int i = 0; i < kRosterSize; ++i) {
        if (kRoster[static_cast<size_t>(i)].itemId == itemId) {
            return i;
        }
    }
    return -1;
}

// The row of an index; an index outside the roster is a caller's fault (it asserts in debug
// builds) and answers the free hero's row in release builds.
const RosterEntry& rosterEntry(int index);
const PartLayout& partLayout(int index);

inline std::string rosterName(int index) {
    return std::string(rosterEntry(index).name);
}
inline std::string rosterItemId(int index) {
    return std::string(rosterEntry(index).itemId);
}
// The item id formed as "%s_id" from a name.
inline std::string itemIdFor(std::string_view name) {
    return std::string(name) + "_id";
}

constexpr bool hasAccessory(const PartLayout& layout) {
    return !(layout.accessoryOffset.x == 0 && layout.accessoryOffset.y == 0);
}
