// What a few heroes wear or show on the body beyond their kind of decoration, as data: per hero,
// the shapes drawn over the decoration inside the torso, before the belt (HeroShapes.h has the
// shape kinds), in roster order.
//
// A row is the hero's name and its shapes; the formulas read the body picture's size W x H, and
// `random` draws from the body's own random numbers, after the decoration's. To give a hero a
// detail of its own, add a row here under its name.

#include "tools/assetgen/HeroLooks.h"

namespace assetgen::heroart {

namespace {

using namespace shapes;
using namespace shapes::names;

const HeroDrawing kBodyDetails[] = {
    {"KingKong",  // the ape's grey chest
     {fill(skin, {ellipse(W / 2, H * 0.55, W * 0.32, H * 0.32)}, {4, 3}),
      stroke(darker(skin, 0.7), 4,
             {moveTo(W * 0.3, H * 0.5),
              curveTo(W * 0.4, H * 0.58, W * 0.45, H * 0.55, W * 0.5, H * 0.48),
              curveTo(W * 0.55, H * 0.55, W * 0.6, H * 0.58, W * 0.7, H * 0.5)})}},
    {"Minotaur",  // the bull's hairy chest
     {repeat(times(12, {{Slot::A, random(0.3, 0.7) * W}, {Slot::B, random(0.2, 0.5) * H}}),
             {stroke(accent, 3, {moveTo(a, b), relLineTo(5, 8)})})}},
    {"Vricul",  // a fur mantle over blue-grey skin
     {fill(skin, {polygon({W * 0.25, H * 0.3, W * 0.75, H * 0.3, W * 0.7, H, W * 0.3, H})},
           {4, 2, false}),
      fill(accent, {smoothClosed({0, H * 0.05, W * 0.5, H * 0.15, W, H * 0.05, W * 0.95, H * 0.35,
                                  W * 0.5, H * 0.42, W * 0.05, H * 0.35})})}},
    {"Zephyr",  // wind curls on the sky-blue robe
     {repeat(times(3),
             {stroke(kWhite, 5,
                     {arc(W * (0.3 + i * 0.2), H*(0.78 - i * 0.05), 14, kPi, 2.6 * kPi)})})}},
    {"KhalDrogo",  // a bare chest, painted
     {stroke(darker(skin, 0.75), 4,
             {moveTo(W / 2, 0.45 * H), lineTo(W / 2, 0.75 * H), moveTo(W * 0.3, 0.42 * H),
              curveTo(W * 0.4, 0.5 * H, W * 0.6, 0.5 * H, W * 0.7, 0.42 * H)})}},
    {"Gandalf",  // the robe's folds
     {stroke(darker(shirt, 0.8), 4, {moveTo(W * 0.5, 0.2 * H), lineTo(W * 0.5, H - 36)})}},
    {"Chewbacca",  // a lighter patch of fur
     {flat(withAlpha(lighter(shirt, 0.2), 0.6), {ellipse(W / 2, H * 0.6, W * 0.28, H * 0.3)})}},
    {"Claymore",  // a shirt with a tartan sash
     {fill(accent, {polygon({W * 0.15, 0, W * 0.4, 0, W * 0.95, H - 34, W * 0.7, H - 34})},
           {4, 2, false}),
      stroke(hex(0xd23b2f), 3, {moveTo(W * 0.27, 0), lineTo(W * 0.83, H - 34)})}},
    {"Colossal",  // the fibres of a skinless giant
     {repeat(
          times(10, {{Slot::A, random(0.1, 0.9) * W}}),
          {stroke(lighter(skin, 0.25), 3,
                  {moveTo(a, H * 0.1), curveTo(a + 10, H * 0.4, a - 10, H * 0.6, a, H * 0.95)})}),
      stroke(accent, 10,
             {moveTo(W * 0.15, H * 0.15), lineTo(W * 0.4, H * 0.3), moveTo(W * 0.85, H * 0.15),
              lineTo(W * 0.6, H * 0.3)})}},
};

}  // namespace

const Drawing* heroBodyDetail(const std::string& hero) {
    return findHeroDrawing(kBodyDetails, hero);
}

}  // namespace assetgen::heroart
