// The heroes' accessories as data, in roster order: per hero that carries one, the shapes drawn
// in a picture of the size its row in HeroLooks.cpp gives (HeroShapes.h has the shape kinds).
//
// A row is the hero's name and its shapes, in the picture's own pixels; `turned` draws shapes
// moved and turned, as a weapon slung across the back. To give a hero an accessory, give its
// look a picture size in HeroLooks.cpp and add a row here under the same name.

#include "tools/assetgen/HeroLooks.h"

namespace assetgen::heroart {

namespace {

using namespace shapes;
using namespace shapes::names;

const HeroDrawing kAccessories[] = {
    {"Samurai",  // two katanas crossed on the back
     {blade(40, 30, 300, 330, 22, hex(0xdfe6ee), hex(0x2b2b3a)),
      blade(320, 30, 60, 330, 22, hex(0xdfe6ee), hex(0xc8283a))}},
    {"Amazon",  // a big bow across the back, and a quiver
     {fill(hex(0x8a5a2a), {roundRect(250, 30, 56, 240, 20)}),
      repeat(times(4), {fill(hex(0xf4efe6),
                             {polygon({256.0 + i * 14, 34, 266.0 + i * 14, 0, 276.0 + i * 14, 34})},
                             {3, 1, false})}),
      stroke(hex(0xf4efe6), 3, {moveTo(30, 350), lineTo(350, 30)}),
      stroke(hex(0x5a341f), 16, {moveTo(30, 350), curveTo(60, 120, 120, 60, 350, 30)}),
      stroke(hex(0xd8a53a), 9, {moveTo(30, 350), curveTo(60, 120, 120, 60, 350, 30)})}},
    {"Terminator",  // a heavy gun slung on the back
     {turned(200, 110, -0.45,
             {fill(hex(0x3a3d44), {roundRect(-190, -26, 300, 52, 12)}),
              fill(hex(0x6a6e78), {roundRect(100, -14, 90, 28, 6)}),
              fill(hex(0x6b4a2e), {polygon({-190, -20, -130, -20, -120, 60, -180, 50})}),
              repeat(times(4), {flat(hex(0xff4a2a), {ellipse(-60 + i * 36, 0, 6, 6)})})})}},
    {"Ktulhu",  // bat wings
     {batWing(175, 160, -1, 170, 240, hex(0x2f7458)),
      batWing(195, 160, 1, 170, 240, hex(0x2f7458))}},
    {"Eagle",  // eagle wings
     {birdWing(175, 150, -1, 172, 260, hex(0x8a5a34)),
      birdWing(195, 150, 1, 172, 260, hex(0x8a5a34))}},
    {"PaulBunyan",  // the lumberjack's axe, leaning on his leg
     {stick(36, 172, 84, 28, 11, hex(0xc48a4a)),
      fill(hex(0xb9c1cc), {polygon({62, 18, 112, 6, 120, 64, 86, 54})}, {4, 2})}},
    {"Neanderthal",  // a club over the shoulder
     {stroke(hex(0x5a3a1e), 30, {moveTo(30, 220), lineTo(150, 90)}),
      fill(hex(0x8a5a2e), {ellipse(170, 70, 62, 48)}),
      repeat(times(4),
             {flat(hex(0x5a3a1e), {ellipse(150 + i % 2 * 40, 50 + quotient(i, 2) * 40, 8, 6)})})}},
    {"Pharaoh",  // crook and flail
     {stroke(hex(0x2a64c8), 22, {moveTo(60, 350), lineTo(300, 60)}),
      stroke(hex(0xf2c230), 10,
             {repeat(times(6, {{Slot::A, i / 6.0}}),
                     {moveTo(60 + (300 - 60) * a - 8, 350 - 290 * a),
                      lineTo(60 + (300 - 60) * a + 8, 350 - 290 * a)})}),
      stroke(hex(0x2a64c8), 22, {moveTo(320, 350), lineTo(80, 60)}),
      stroke(hex(0xf2c230), 10,
             {repeat(times(6, {{Slot::A, i / 6.0}}),
                     {moveTo(320 + (80 - 320) * a - 8, 350 - 290 * a),
                      lineTo(320 + (80 - 320) * a + 8, 350 - 290 * a)})}),
      stroke(hex(0xf2c230), 16, {arc(330, 60, 40, kPi, 2.2 * kPi)}),
      repeat(times(3),
             {stroke(hex(0x2a64c8), 10, {moveTo(80, 60), lineTo(30 + i * 20, 10 + i * 6)})})}},
    {"Minotaur",  // labrys
     {stick(130, 250, 130, 20, 14, hex(0x6b4a2e)),
      fill(hex(0xb9c1cc),
           {moveTo(122, 60), curveTo(60, 20, 20, 40, 10, 60), curveTo(30, 90, 30, 130, 10, 160),
            curveTo(40, 170, 80, 170, 122, 130), close(), moveTo(138, 60),
            curveTo(200, 20, 240, 40, 250, 60), curveTo(230, 90, 230, 130, 250, 160),
            curveTo(220, 170, 180, 170, 138, 130), close()},
           {4, 2})}},
    {"Vricul",  // a spear held beside the right fist
     {stick(220, 296, 220, 70, 10, hex(0x8a6a46)),
      fill(hex(0xc9d4e0), {polygon({220, 4, 236, 50, 220, 84, 204, 50})}, {4, 2}),
      fill(hex(0xc9302c), {polygon({213, 86, 227, 86, 234, 124, 206, 124})}, {3, 1, false})}},
    {"Amfibia",  // trident
     {stick(60, 370, 220, 70, 12, hex(0xf2d36b)),
      turned(220, 70, 0.49,
             {fill(hex(0xf2d36b), {polygon({-40, 20, 40,  20, 40,  -20, 34,  -60, 26,  -20, 8,
                                            -20, 0,  -80, -8, -20, -26, -20, -34, -60, -40, -20})},
                   {4, 2})})}},
    {"Blade",  // the coat's long tails
     {fill(hex(0x1f1f24),
           {polygon({30, 0, 240, 0, 268, 216, 150, 200, 135, 120, 120, 200, 2, 216})}),
      stroke(hex(0x3a3a44), 4, {moveTo(135, 10), lineTo(135, 120)})}},
    {"KhalDrogo",  // arakh on the back, its blade over the right shoulder
     {fill(hex(0xc9d4e0),
           {moveTo(80, 330), curveTo(130, 200, 220, 60, 330, 20),
            curveTo(250, 90, 180, 220, 110, 350), close()},
           {4, 2}),
      fill(hex(0x6b4a2e), {roundRect(20, 330, 100, 28, 8)}, {3, 1})}},
    {"Shark",  // dorsal fin
     {fill(hex(0x6a86a4), {moveTo(40, 290), curveTo(120, 200, 200, 80, 290, 10),
                           curveTo(260, 120, 260, 220, 280, 290), close()})}},
    {"Gandalf",  // a staff standing beside the right hand
     {stick(280, 436, 280, 70, 14, hex(0x8a6a46)),
      stroke(hex(0x6b4a2e), 10, {arc(280, 56, 30, 0.9 * kPi, 2.4 * kPi)}),
      flat(withAlpha(hex(0xbff0ff), 0.5), {ellipse(280, 52, 34, 34)}),
      fill(hex(0xe8fbff), {star(280, 52, 20, 8, 4)}, {3, 1})}},
    {"Chewbacca",  // bandolier across the chest
     {stroke(hex(0x3a2a1a), 40, {moveTo(14, 14), lineTo(206, 236)}, false),
      stroke(hex(0x6b4a2e), 30, {moveTo(14, 14), lineTo(206, 236)}, false),
      repeat(times(6),
             {fill(hex(0xb9c1cc), {roundRect(26 + i * 29, 20 + i * 34, 22, 30, 4)}, {3, 1})})}},
    {"Claymore",  // claymore on the back
     {blade(40, 30, 350, 350, 34, hex(0xdfe6ee), hex(0x6b4a2e))}},
    {"Hoplite",  // hoplon
     {fill(hex(0xd9a03a), {ellipse(170, 170, 164, 164)}),
      fill(hex(0xc0282e), {ellipse(170, 170, 130, 130)}, {4, 2}),
      stroke(hex(0xf2d38a), 22, {moveTo(100, 250), lineTo(170, 90), lineTo(240, 250)}, false)}},
    {"Groot",  // a branch sprouting from the shoulder
     {stick(40, 166, 90, 40, 12, hex(0x8a5e38)), stick(70, 100, 130, 80, 7, hex(0x8a5e38)),
      fill(hex(0x67b34a), {ellipse(90, 30, 18, 11)}, {3, 1}),
      fill(hex(0x67b34a), {ellipse(130, 70, 18, 11)}, {3, 1}),
      fill(hex(0x67b34a), {ellipse(60, 60, 18, 11)}, {3, 1}),
      fill(hex(0x67b34a), {ellipse(110, 20, 18, 11)}, {3, 1})}},
    {"Sceleton",  // scythe
     {stick(40, 250, 200, 30, 12, hex(0x4a3a30)),
      fill(hex(0xc9d4e0),
           {moveTo(190, 40), curveTo(150, 0, 60, 0, 10, 40), curveTo(70, 30, 140, 40, 200, 70),
            close()},
           {4, 2})}},
    {"Popeye",  // anchor over the shoulder
     {stroke(darker(hex(0x5a6270), 0.5), 26, {moveTo(115, 40), lineTo(115, 210)}),
      stroke(hex(0x5a6270), 18, {moveTo(115, 40), lineTo(115, 210)}),
      stroke(hex(0x5a6270), 16, {moveTo(70, 70), lineTo(160, 70)}),
      stroke(hex(0x5a6270), 18, {arc(115, 150, 80, 0.15 * kPi, 0.85 * kPi)}),
      stroke(hex(0x5a6270), 12, {arc(115, 24, 18, 0, 2 * kPi)})}},
    {"Witcher",  // wolf medallion on a chain
     {stroke(hex(0x9aa0aa), 4, {moveTo(20, 0), lineTo(60, 60), lineTo(100, 0)}),
      fill(hex(0xb9c1cc), {ellipse(60, 100, 44, 44)}),
      fill(hex(0x7a8290),
           {polygon({34, 80, 46, 70, 60, 84, 74, 70, 86, 80, 80, 112, 60, 130, 40, 112})},
           {3, 1, false}),
      flat(hex(0xff3a2a), {ellipse(50, 96, 5, 4), ellipse(70, 96, 5, 4)})}},
    {"Fairy",  // fairy wings
     {repeat(
         eachSide(),
         {fill(withAlpha(hex(0xb7f0ff), 0.85), {ellipse(135 + s * 62, 70, 62, 66)}, {4, 2}),
          fill(withAlpha(hex(0xffc4ec), 0.85), {ellipse(135 + s * 50, 160, 44, 48)}, {4, 2})})}},
    {"Glamrocker",  // a star-shaped guitar on the back
     {turned(200, 200, 0.7,
             {fill(hex(0x2a2a30), {roundRect(-14, -190, 28, 220, 6)}),
              fill(hex(0xe04fa0), {star(0, 90, 100, 52, 5)}),
              fill(hex(0xf6d23a), {roundRect(-30, 80, 60, 14, 4)}, {2, 1}),
              fill(hex(0xf6d23a), {roundRect(-24, -196, 48, 36, 8)}, {3, 1})})}},
};

}  // namespace

const Drawing* heroAccessory(const std::string& hero) {
    return findHeroDrawing(kAccessories, hero);
}

}  // namespace assetgen::heroart
