#pragma once
// The 41 heroes: their part pictures, the figure layout the game assembles them with, the
// locked silhouettes, and the hero sheets.

#include <array>
#include <string>
#include <vector>

#include "tools/assetgen/Canvas.h"

namespace assetgen {

class Pack;

// The game's part layout, one row per roster entry, in roster order. The silhouettes and the
// review pictures compose the parts by it exactly as the hero figure does at run time.
struct HeroRow {
    const char* name;
    double accessoryX, accessoryY;  // (0, 0): no accessory
    int accessoryZ;
    double pantsTuck;
    double pantsAnchorX, pantsAnchorY;
    double handAnchorX, handAnchorY;
    bool hasAccessory() const { return accessoryX != 0 || accessoryY != 0; }
};

constexpr int kHeroCount = 41;
extern const std::array<HeroRow, kHeroCount> kHeroes;

struct HeroParts {
    Picture body, leftHand, rightHand, pants, head;
    Picture accessory;  // empty for heroes without one
};

// Draws every part of roster entry `index` under its frame name ("SamuraiBody.png" ...).
HeroParts drawHero(int index);

// The figure as the game composes it: body bottom-centre at the returned picture's
// `originX`, `originY` (cairo pixels). playPose raises the arms (hands flipped vertically).
struct Composed {
    Picture picture;
    double originX = 0, originY = 0;
};
Composed composeHero(const HeroParts& parts, int index, bool playPose, bool withShadow,
                     const Picture& shadow);

// The locked picture: the whole figure as one dark shape, its body bottom at a quarter of its
// height (the locked figure's anchor).
Picture silhouette(const HeroParts& parts, int index);

Picture drawHeroShadow();

// Writes the three part sheets and the two silhouette sheets.
void writeHeroSheets(Pack& pack);

// Part pictures of every hero, drawn once (the review tool composes them).
const std::vector<HeroParts>& allHeroParts();

}  // namespace assetgen
