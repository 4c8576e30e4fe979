#pragma once
// A rock's look at each size: its frames and node names by colour, and the trail it leaves.
// Rocks are made with one of these and change to another when a shot shrinks or grows them.

#include <array>

#include "engine/core/Math.h"

struct RockLook {
    const char* blueFrame;
    const char* blueName;
    const char* redFrame;
    const char* redName;
    engine::Vec2 trailSpread;
    float trailRate;
};

// By difficulty::RockSize: little, medium, big.
inline constexpr std::array<RockLook, 3> kRockLooks = {{
    {"LittleBlueRock.png", "lbr", "LittleRedRock.png", "lrr", {20, 10}, 100},
    {"MediumBlueRock.png", "mbr", "MediumRedRock.png", "mrr", {40, 10}, 200},
    {"BigBlueRock.png", "bbr", "BigRedRock.png", "brr", {60, 10}, 300},
}};
