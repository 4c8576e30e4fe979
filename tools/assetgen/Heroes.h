#pragma once
// The 41 heroes: their part pictures, the figure layout the game assembles them with, the
// locked silhouettes, and the hero sheets.

#include <string>
#include <vector>

#include "progress/Roster.h"
#include "tools/assetgen/Canvas.h"

namespace assetgen {

class Pack;

// The figure layout and the roster order come from the game's own table (progress/Roster.h),
// so the silhouettes and the review pictures compose the parts exactly as the hero figure does
// at run time.
constexpr int kHeroCount = kRosterSize;
// "Samurai", "Bane", ... by roster index.
inline std::string heroName(int index) {
    return std::string(kRoster[static_cast<size_t>(index)].name);
}
inline const PartLayout& heroLayout(int index) {
    return kPartLayout[static_cast<size_t>(index)];
}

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
