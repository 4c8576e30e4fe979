// The hero part pictures. Contents:
//   1. Looks      - size, palette and kinds of every hero, in roster order
//   2. Face kit   - eyes, mouths, hair, beards, shared by the heads
//   3. Body       - torso shapes and their decorations
//   4. Arms       - the hand pictures (left drawn, right mirrored)
//   5. Pants      - hips, legs, feet, skirts and robes
//   6. Heads      - one block per hero
//   7. Accessories
//   8. drawHero
//
// Pictures use cairo's coordinates (y down). A body is W x H; the head's point at 55 % of its
// height (from the bottom) sits on the body's top edge, the hands hang from the shoulders, the
// pants hang mostly below the body (see the part layout in Heroes.cpp).

#include <algorithm>
#include <cmath>

#include "tools/assetgen/Heroes.h"

namespace assetgen {

namespace {

// ---------------------------------------------------------------------------------------------
// 1. Looks
// ---------------------------------------------------------------------------------------------
enum class Torso { Normal, Bulky, Slim, Round, Robe };
enum class Decor {
    Plain,
    Belt,
    Armor,
    Straps,
    Jacket,
    Plaid,
    Stripes,
    Chest,
    Fur,
    Robot,
    Ribs,
    Bark,
    Rock,
    Scales,
    Feathers,
    Toga,
    Emblem,
    Collar,
    Suit,
    Dress,
    Studs,
    Coat,
    Muscle,
    Singlet,
    Sailor,
    Lamellar,
    Plate,
    Cuirass,
    Deel,
    Tunic
};
enum class Legs {
    Trousers,
    Shorts,
    Skirt,
    Robe,
    Kilt,
    Loincloth,
    Fur,
    Metal,
    Bones,
    Roots,
    Stone,
    Tail,
    Hakama,
    Hooves,
    Dress
};
enum class Arm { Sleeve, Bare, Glove, Metal, Fur, Bone, Bark, Stone, Claw, Pompom, Tentacle, Wing };

struct Look {
    double W, H;
    Torso torso;
    Decor decor;
    Arm arm;
    Legs legs;
    Col skin, shirt, accent, pants, boots;
};

Col C(uint32_t v) {
    return hex(v);
}

// Palettes: bright, readable, each hero with a colour of its own.
const Look kLooks[kHeroCount] = {
    /* Samurai */ {230, 275, Torso::Bulky, Decor::Lamellar, Arm::Sleeve, Legs::Hakama, C(0xf2c79b),
                   C(0xc8283a), C(0x2b2b3a), C(0x2f3452), C(0x3a2a20)},
    /* Bane */
    {255, 280, Torso::Bulky, Decor::Straps, Arm::Bare, Legs::Trousers, C(0xe0b48e), C(0x4a5560),
     C(0x2c2f36), C(0x3d4a3a), C(0x23262b)},
    /* Amazon */
    {215, 265, Torso::Slim, Decor::Cuirass, Arm::Bare, Legs::Skirt, C(0xd9a27a), C(0xd8a53a),
     C(0x9b2335), C(0x9b2335), C(0x7a4a24)},
    /* Terminator */
    {240, 280, Torso::Bulky, Decor::Jacket, Arm::Sleeve, Legs::Trousers, C(0xe8c0a0), C(0x2b2b30),
     C(0x8a8f99), C(0x2f3240), C(0x1b1b1f)},
    /* Cyclop */
    {250, 275, Torso::Round, Decor::Chest, Arm::Bare, Legs::Loincloth, C(0x9cc46a), C(0x9cc46a),
     C(0x7a5630), C(0x7a5630), C(0x5b3d22)},
    /* Ktulhu */
    {240, 275, Torso::Bulky, Decor::Scales, Arm::Tentacle, Legs::Fur, C(0x4fb58a), C(0x3d8f70),
     C(0x7be0b3), C(0x2f7458), C(0x245a45)},
    /* Eagle */
    {230, 270, Torso::Normal, Decor::Feathers, Arm::Wing, Legs::Trousers, C(0xf5c542), C(0x8a5a34),
     C(0xf4efe6), C(0x6b4327), C(0xf5b02e)},
    /* PaulBunyan */
    {245, 280, Torso::Bulky, Decor::Plaid, Arm::Sleeve, Legs::Trousers, C(0xf0c09a), C(0xd23b2f),
     C(0x2a2020), C(0x3569b5), C(0x5b3a22)},
    /* Robo */
    {240, 270, Torso::Normal, Decor::Robot, Arm::Metal, Legs::Metal, C(0xb9c6d6), C(0x9fb3c8),
     C(0x3fa9f5), C(0x7e92a8), C(0x56667a)},
    /* Grapplor */
    {245, 275, Torso::Bulky, Decor::Singlet, Arm::Glove, Legs::Shorts, C(0xe6b088), C(0x7b3fc6),
     C(0xf6d23a), C(0x7b3fc6), C(0xe9e2f5)},
    /* Basic */
    {225, 265, Torso::Normal, Decor::Emblem, Arm::Sleeve, Legs::Trousers, C(0xf3c9a4), C(0x3f8fe0),
     C(0xffffff), C(0x37476e), C(0xe94f3d)},
    /* Neanderthal */
    {240, 270, Torso::Round, Decor::Tunic, Arm::Bare, Legs::Loincloth, C(0xc99466), C(0xe0a13c),
     C(0x7a4c22), C(0xe0a13c), C(0x7a4c22)},
    /* Punk */
    {215, 265, Torso::Slim, Decor::Studs, Arm::Sleeve, Legs::Trousers, C(0xf0c8a8), C(0x26262c),
     C(0xd8d8e0), C(0x2f4f8f), C(0x1f1f24)},
    /* Zeus */
    {235, 275, Torso::Robe, Decor::Toga, Arm::Bare, Legs::Robe, C(0xf2cda8), C(0xf7f4ec),
     C(0xf3c43b), C(0xf7f4ec), C(0xb07a3a)},
    /* Pharaoh */
    {225, 270, Torso::Slim, Decor::Collar, Arm::Bare, Legs::Skirt, C(0xc98d5c), C(0xf3f0e2),
     C(0xf2c230), C(0xf3f0e2), C(0xf2c230)},
    /* Mongol */
    {240, 270, Torso::Robe, Decor::Deel, Arm::Sleeve, Legs::Trousers, C(0xe3b183), C(0x2f7fc2),
     C(0xf2c04a), C(0x6a4a2a), C(0x6b2d24)},
    /* KingKong */
    {265, 280, Torso::Round, Decor::Fur, Arm::Fur, Legs::Fur, C(0x8b7f77), C(0x3a3230), C(0x8b7f77),
     C(0x3a3230), C(0x2a2422)},
    /* Frankenstein */
    {240, 285, Torso::Normal, Decor::Suit, Arm::Sleeve, Legs::Trousers, C(0x9fcf7a), C(0x3b3a4a),
     C(0x6a6a7a), C(0x2d2c38), C(0x1d1d22)},
    /* Cheerleader */
    {205, 255, Torso::Slim, Decor::Stripes, Arm::Pompom, Legs::Skirt, C(0xf6d0b5), C(0xe8364f),
     C(0xffffff), C(0xe8364f), C(0xffffff)},
    /* Minotaur */
    {250, 285, Torso::Bulky, Decor::Muscle, Arm::Bare, Legs::Hooves, C(0x9a5f3c), C(0x9a5f3c),
     C(0x5a341f), C(0x5a341f), C(0x2c2020)},
    /* Vricul */
    {245, 280, Torso::Bulky, Decor::Fur, Arm::Bare, Legs::Trousers, C(0x8fa6c0), C(0x6c4a30),
     C(0xc9c4b8), C(0x5a4636), C(0x3a2c22)},
    /* Zephyr */
    {215, 265, Torso::Slim, Decor::Toga, Arm::Bare, Legs::Robe, C(0xbfe6ff), C(0x8fd0f5),
     C(0xffffff), C(0x8fd0f5), C(0x5fa8d8)},
    /* Amfibia */
    {230, 270, Torso::Normal, Decor::Scales, Arm::Claw, Legs::Tail, C(0x3ec1b4), C(0x2a9d95),
     C(0xf2d36b), C(0x2a9d95), C(0x1e7a73)},
    /* Blade */
    {230, 280, Torso::Normal, Decor::Coat, Arm::Sleeve, Legs::Trousers, C(0x8a5a3c), C(0x1f1f24),
     C(0x3a3a44), C(0x1f1f24), C(0x111114)},
    /* Dovahkiin */
    {240, 275, Torso::Bulky, Decor::Armor, Arm::Fur, Legs::Fur, C(0xe9c2a0), C(0x8a8f96),
     C(0x8b6a45), C(0x6b5a48), C(0x4a3a2c)},
    /* KhalDrogo */
    {240, 280, Torso::Bulky, Decor::Belt, Arm::Bare, Legs::Trousers, C(0xb9825a), C(0xb9825a),
     C(0xc9a04a), C(0x4a3526), C(0x2f2218)},
    /* Shark */
    {240, 275, Torso::Bulky, Decor::Chest, Arm::Bare, Legs::Shorts, C(0x7d98b5), C(0x7d98b5),
     C(0xeef2f6), C(0xf08a2a), C(0x7d98b5)},
    /* Gandalf */
    {220, 275, Torso::Robe, Decor::Belt, Arm::Sleeve, Legs::Robe, C(0xf0cda8), C(0x9aa0a8),
     C(0x6b5640), C(0x9aa0a8), C(0x5b4a38)},
    /* Chewbacca */
    {245, 285, Torso::Bulky, Decor::Fur, Arm::Fur, Legs::Fur, C(0x9a6a3c), C(0x9a6a3c), C(0x6e4826),
     C(0x8a5c32), C(0x5a3a1e)},
    /* Claymore */
    {240, 275, Torso::Bulky, Decor::Belt, Arm::Sleeve, Legs::Kilt, C(0xf1c7a2), C(0xf4f1e8),
     C(0x2f6b3a), C(0x2f6b3a), C(0x4a3322)},
    /* StoneGolem */
    {260, 275, Torso::Round, Decor::Rock, Arm::Stone, Legs::Stone, C(0x9a9a96), C(0x8c8d8a),
     C(0x5fe0ff), C(0x7d7e7b), C(0x666763)},
    /* Hoplite */
    {235, 275, Torso::Bulky, Decor::Cuirass, Arm::Bare, Legs::Skirt, C(0xe2ad82), C(0xd9a03a),
     C(0xc0282e), C(0xc0282e), C(0xa8782c)},
    /* Groot */
    {225, 285, Torso::Slim, Decor::Bark, Arm::Bark, Legs::Roots, C(0x9a6b42), C(0x8a5e38),
     C(0x67b34a), C(0x7a5230), C(0x5e3e24)},
    /* Sceleton */
    {210, 265, Torso::Slim, Decor::Ribs, Arm::Bone, Legs::Bones, C(0xf1ede0), C(0x2a2a36),
     C(0xf1ede0), C(0x2a2a36), C(0xf1ede0)},
    /* Knight */
    {240, 275, Torso::Bulky, Decor::Plate, Arm::Metal, Legs::Metal, C(0xc7d0da), C(0xc7d0da),
     C(0x2f5fb5), C(0xaab4c0), C(0x8a96a4)},
    /* Popeye */
    {245, 275, Torso::Normal, Decor::Sailor, Arm::Bare, Legs::Trousers, C(0xf2c7a0), C(0x1f4a8c),
     C(0xe23b3b), C(0x1f2f5c), C(0x3a2a20)},
    /* Hodor */
    {255, 285, Torso::Round, Decor::Tunic, Arm::Fur, Legs::Trousers, C(0xe9be96), C(0x6b5a3e),
     C(0x9a8060), C(0x4a3d2c), C(0x3a2c1e)},
    /* Colossal */
    {250, 300, Torso::Bulky, Decor::Muscle, Arm::Bare, Legs::Shorts, C(0xd2553e), C(0xd2553e),
     C(0xf2c4a0), C(0xb8442f), C(0xd2553e)},
    /* Witcher */
    {230, 275, Torso::Normal, Decor::Straps, Arm::Glove, Legs::Trousers, C(0xe6c2a2), C(0x3a3a42),
     C(0x7a5a3a), C(0x2c2c34), C(0x3a2a1e)},
    /* Fairy */
    {200, 250, Torso::Slim, Decor::Dress, Arm::Bare, Legs::Dress, C(0xf8d7c4), C(0xf27ec2),
     C(0xfff07a), C(0xf27ec2), C(0xb45ee0)},
    /* Glamrocker */
    {220, 270, Torso::Slim, Decor::Studs, Arm::Sleeve, Legs::Trousers, C(0xf5d2c0), C(0xb13fd6),
     C(0xf6d23a), C(0xe04fa0), C(0xf4f4f8)},
};

const Col kInk = hex(0x1d1b26);
const Col kWhite = hex(0xffffff);

// ---------------------------------------------------------------------------------------------
// 2. Face kit
// ---------------------------------------------------------------------------------------------
void eye(cairo_t* cr, double x, double y, double r, Col iris = kInk, double look = 0.15) {
    shape(cr, kWhite, [&](cairo_t* c) { ellipse(c, x, y, r, r * 1.1); }, {2.5, 1.5, false});
    flat(cr, iris, [&](cairo_t* c) { ellipse(c, x + r * look, y + r * 0.1, r * 0.55, r * 0.62); });
    flat(cr, kWhite, [&](cairo_t* c) { ellipse(c, x + r * 0.05, y - r * 0.25, r * 0.2, r * 0.2); });
}

void eyes(cairo_t* cr, double cx, double y, double gap, double r, Col iris = kInk) {
    eye(cr, cx - gap, y, r, iris, 0.2);
    eye(cr, cx + gap, y, r, iris, -0.2);
}

void dotEyes(cairo_t* cr, double cx, double y, double gap, double r, Col c = kInk) {
    flat(cr, c, [&](cairo_t* k) {
        ellipse(k, cx - gap, y, r, r * 1.15);
        ellipse(k, cx + gap, y, r, r * 1.15);
    });
    flat(cr, kWhite, [&](cairo_t* k) {
        ellipse(k, cx - gap + r * 0.3, y - r * 0.35, r * 0.3, r * 0.3);
        ellipse(k, cx + gap + r * 0.3, y - r * 0.35, r * 0.3, r * 0.3);
    });
}

void glowEyes(cairo_t* cr, double cx, double y, double gap, double r, Col c) {
    flat(cr, withAlpha(c, 0.35), [&](cairo_t* k) {
        ellipse(k, cx - gap, y, r * 1.8, r * 1.6);
        ellipse(k, cx + gap, y, r * 1.8, r * 1.6);
    });
    flat(cr, lighter(c, 0.5), [&](cairo_t* k) {
        ellipse(k, cx - gap, y, r, r * 0.8);
        ellipse(k, cx + gap, y, r, r * 0.8);
    });
}

void brows(cairo_t* cr, double cx, double y, double gap, double len, double slant, Col c,
           double width = 7) {
    line(cr, c, width, [&](cairo_t* k) {
        cairo_move_to(k, cx - gap - len / 2, y - slant);
        cairo_line_to(k, cx - gap + len / 2, y + slant);
        cairo_move_to(k, cx + gap + len / 2, y - slant);
        cairo_line_to(k, cx + gap - len / 2, y + slant);
    });
}

void smile(cairo_t* cr, double cx, double y, double w, double depth, double width = 5) {
    line(cr, darker(hex(0x8a3b2e), 0.8), width, [&](cairo_t* k) {
        cairo_move_to(k, cx - w / 2, y);
        cairo_curve_to(k, cx - w / 4, y + depth, cx + w / 4, y + depth, cx + w / 2, y);
    });
}

void grin(cairo_t* cr, double cx, double y, double w, double h) {
    shape(cr, hex(0x7a2530),
          [&](cairo_t* k) {
              cairo_move_to(k, cx - w / 2, y);
              cairo_curve_to(k, cx - w / 3, y + h * 1.3, cx + w / 3, y + h * 1.3, cx + w / 2, y);
              cairo_close_path(k);
          },
          {3, 1, false});
    flat(cr, kWhite,
         [&](cairo_t* k) { roundRect(k, cx - w * 0.36, y + 1, w * 0.72, h * 0.35, 3); });
}

void frown(cairo_t* cr, double cx, double y, double w, double width = 5) {
    line(cr, darker(hex(0x8a3b2e), 0.7), width, [&](cairo_t* k) {
        cairo_move_to(k, cx - w / 2, y + 4);
        cairo_curve_to(k, cx - w / 4, y - 5, cx + w / 4, y - 5, cx + w / 2, y + 4);
    });
}

void nose(cairo_t* cr, double cx, double y, double r, Col skin) {
    flat(cr, darker(skin, 0.85), [&](cairo_t* k) { ellipse(k, cx, y, r, r * 0.8); });
}

void cheeks(cairo_t* cr, double cx, double y, double gap, double r) {
    flat(cr, withAlpha(hex(0xff7a8a), 0.35), [&](cairo_t* k) {
        ellipse(k, cx - gap, y, r, r * 0.6);
        ellipse(k, cx + gap, y, r, r * 0.6);
    });
}

// The usual face: a soft rounded square of skin.
void faceBase(cairo_t* cr, double x, double y, double w, double h, Col skin, double round = 0.45) {
    shape(cr, skin, [&](cairo_t* k) { roundRect(k, x, y, w, h, std::min(w, h) * round); });
}

// A head picture: face box F (w x h) plus room above (top), below (bottom) and at the sides;
// padded so that the face's upper 45 % stays above the anchor line, whatever sticks out.
struct HeadBox {
    Picture pic;
    double fx, fy, fw, fh;  // face box in the picture
    double cx() const { return fx + fw / 2; }
};

HeadBox headBox(const std::string& name, double fw, double fh, double top, double bottom,
                double side) {
    const double T = std::max(top, bottom * 0.45 / 0.55);
    const double B = T * 0.55 / 0.45;
    const double extraBottom = std::max(B, bottom);
    // With the bottom room grown, keep the anchor point: top' = 0.818 * bottom'.
    const double topRoom = std::max(T, extraBottom * 0.45 / 0.55);
    const double bottomRoom = topRoom * 0.55 / 0.45;
    HeadBox box{Picture(name, static_cast<int>(std::ceil(fw + 2 * side)),
                        static_cast<int>(std::ceil(fh + topRoom + bottomRoom))),
                side, topRoom, fw, fh};
    return box;
}

// ---------------------------------------------------------------------------------------------
// 3. Body
// ---------------------------------------------------------------------------------------------
void torsoPath(cairo_t* cr, double W, double H, Torso t) {
    const double m = 4;
    double waist = W * 0.82, shoulderY = 0.3;
    switch (t) {
        case Torso::Bulky:
            waist = W * 0.7;
            shoulderY = 0.26;
            break;
        case Torso::Slim:
            waist = W * 0.72;
            break;
        case Torso::Round:
            waist = W * 0.9;
            break;
        case Torso::Robe:
            waist = W - 2 * m;
            break;
        case Torso::Normal:
            break;
    }
    cairo_new_sub_path(cr);
    cairo_move_to(cr, m, shoulderY * H);
    cairo_curve_to(cr, m, 0.08 * H, 0.16 * W, m, 0.5 * W, m);
    cairo_curve_to(cr, 0.84 * W, m, W - m, 0.08 * H, W - m, shoulderY * H);
    if (t == Torso::Round) {
        cairo_curve_to(cr, W - m + 4, 0.65 * H, W / 2 + waist / 2, H - m, W / 2 + waist / 2 - 20,
                       H - m);
        cairo_line_to(cr, W / 2 - waist / 2 + 20, H - m);
        cairo_curve_to(cr, W / 2 - waist / 2, H - m, m - 4, 0.65 * H, m, shoulderY * H);
    } else {
        cairo_curve_to(cr, W - m, 0.55 * H, W / 2 + waist / 2, 0.75 * H, W / 2 + waist / 2, H - m);
        cairo_line_to(cr, W / 2 - waist / 2, H - m);
        cairo_curve_to(cr, W / 2 - waist / 2, 0.75 * H, m, 0.55 * H, m, shoulderY * H);
    }
    cairo_close_path(cr);
}

void belt(cairo_t* cr, double W, double H, Col c, Col buckle) {
    shape(cr, c, [&](cairo_t* k) { cairo_rectangle(k, 0, H - 34, W, 26); }, {4, 2, false});
    shape(cr, buckle, [&](cairo_t* k) { roundRect(k, W / 2 - 20, H - 38, 40, 34, 6); }, {4, 2});
}

void decorate(cairo_t* cr, int index, const Look& L) {
    const double W = L.W, H = L.H;
    Rng rng(heroName(index) + "body");
    switch (L.decor) {
        case Decor::Plain:
            break;
        case Decor::Belt:
            belt(cr, W, H, L.accent, hex(0xf2c230));
            if (index == 25) {  // bare chest, painted
                line(cr, darker(L.skin, 0.75), 4, [&](cairo_t* k) {
                    cairo_move_to(k, W / 2, 0.45 * H);
                    cairo_line_to(k, W / 2, 0.75 * H);
                    cairo_move_to(k, W * 0.3, 0.42 * H);
                    cairo_curve_to(k, W * 0.4, 0.5 * H, W * 0.6, 0.5 * H, W * 0.7, 0.42 * H);
                });
            } else if (index == 27) {  // robe folds
                line(cr, darker(L.shirt, 0.8), 4, [&](cairo_t* k) {
                    cairo_move_to(k, W * 0.5, 0.2 * H);
                    cairo_line_to(k, W * 0.5, H - 36);
                });
            } else if (index == 29) {  // shirt with a tartan sash
                shape(cr, L.accent,
                      [&](cairo_t* k) {
                          polygon(k, {W * 0.15, 0, W * 0.4, 0, W * 0.95, H - 34, W * 0.7, H - 34});
                      },
                      {4, 2, false});
                line(cr, hex(0xd23b2f), 3, [&](cairo_t* k) {
                    cairo_move_to(k, W * 0.27, 0);
                    cairo_line_to(k, W * 0.83, H - 34);
                });
            }
            break;
        case Decor::Armor: {  // iron and fur
            shape(cr, L.accent, [&](cairo_t* k) { cairo_rectangle(k, 0, 0, W, H * 0.3); },
                  {0, 0, false});
            for (int i = 0; i < 9; ++i) {
                flat(cr, lighter(L.accent, 0.15),
                     [&](cairo_t* k) { ellipse(k, W * (0.05 + i * 0.115), H * 0.28, 16, 14); });
            }
            shape(cr, L.shirt,
                  [&](cairo_t* k) { roundRect(k, W * 0.2, H * 0.32, W * 0.6, H * 0.5, 20); });
            line(cr, darker(L.shirt, 0.7), 4, [&](cairo_t* k) {
                cairo_move_to(k, W * 0.5, H * 0.34);
                cairo_line_to(k, W * 0.5, H * 0.8);
            });
            belt(cr, W, H, hex(0x5a3a22), hex(0xb9bec6));
            break;
        }
        case Decor::Straps:
            line(
                cr, L.accent, 18,
                [&](cairo_t* k) {
                    cairo_move_to(k, W * 0.1, H * 0.1);
                    cairo_line_to(k, W * 0.9, H * 0.85);
                    cairo_move_to(k, W * 0.9, H * 0.1);
                    cairo_line_to(k, W * 0.1, H * 0.85);
                },
                false);
            flat(cr, hex(0xb9bec6), [&](cairo_t* k) { ellipse(k, W / 2, H * 0.47, 12, 12); });
            belt(cr, W, H, L.accent, hex(0xb9bec6));
            break;
        case Decor::Jacket:
            shape(cr, hex(0x55565e),
                  [&](cairo_t* k) {
                      polygon(k, {W * 0.36, 0, W * 0.64, 0, W * 0.6, H, W * 0.4, H});
                  },
                  {3, 2, false});
            line(cr, L.accent, 4, [&](cairo_t* k) {
                cairo_move_to(k, W * 0.36, H * 0.05);
                cairo_line_to(k, W * 0.28, H * 0.3);
                cairo_line_to(k, W * 0.4, H * 0.4);
                cairo_move_to(k, W * 0.64, H * 0.05);
                cairo_line_to(k, W * 0.72, H * 0.3);
                cairo_line_to(k, W * 0.6, H * 0.4);
            });
            belt(cr, W, H, hex(0x141418), hex(0xb9bec6));
            break;
        case Decor::Plaid:
            for (double x = 0; x < W; x += 36) {
                flat(cr, withAlpha(L.accent, 0.55),
                     [&](cairo_t* k) { cairo_rectangle(k, x, 0, 12, H); });
            }
            for (double y = 10; y < H; y += 36) {
                flat(cr, withAlpha(L.accent, 0.55),
                     [&](cairo_t* k) { cairo_rectangle(k, 0, y, W, 12); });
            }
            line(cr, hex(0x3b2a22), 4, [&](cairo_t* k) {
                cairo_move_to(k, W / 2, H * 0.1);
                cairo_line_to(k, W / 2, H);
            });
            for (int i = 0; i < 4; ++i) {
                flat(cr, hex(0xf2e3c0),
                     [&](cairo_t* k) { ellipse(k, W / 2 + 10, H * (0.35 + i * 0.14), 5, 5); });
            }
            break;
        case Decor::Stripes:
            for (int i = 0; i < 3; ++i) {
                flat(cr, L.accent,
                     [&](cairo_t* k) { cairo_rectangle(k, 0, H * (0.55 + i * 0.12), W, 12); });
            }
            text(cr, "GO", W / 2, H * 0.4, 60, L.accent, darker(L.shirt, 0.6), 3);
            break;
        case Decor::Chest:
        case Decor::Muscle: {
            const Col shade = darker(L.skin, 0.8);
            if (index == 26) {  // white belly
                flat(cr, L.accent,
                     [&](cairo_t* k) { ellipse(k, W / 2, H * 0.72, W * 0.34, H * 0.4); });
            }
            line(cr, shade, 4.5, [&](cairo_t* k) {
                cairo_move_to(k, W * 0.22, H * 0.4);
                cairo_curve_to(k, W * 0.32, H * 0.5, W * 0.45, H * 0.5, W * 0.5, H * 0.42);
                cairo_curve_to(k, W * 0.55, H * 0.5, W * 0.68, H * 0.5, W * 0.78, H * 0.4);
                cairo_move_to(k, W * 0.5, H * 0.42);
                cairo_line_to(k, W * 0.5, H * 0.92);
                for (int i = 0; i < 3; ++i) {
                    cairo_move_to(k, W * 0.38, H * (0.6 + i * 0.1));
                    cairo_line_to(k, W * 0.62, H * (0.6 + i * 0.1));
                }
            });
            if (L.decor == Decor::Muscle && index == 37) {  // fibres of a skinless giant
                for (int i = 0; i < 10; ++i) {
                    const double x = rng.range(0.1, 0.9) * W;
                    line(cr, lighter(L.skin, 0.25), 3, [&](cairo_t* k) {
                        cairo_move_to(k, x, H * 0.1);
                        cairo_curve_to(k, x + 10, H * 0.4, x - 10, H * 0.6, x, H * 0.95);
                    });
                }
                line(cr, L.accent, 10, [&](cairo_t* k) {
                    cairo_move_to(k, W * 0.15, H * 0.15);
                    cairo_line_to(k, W * 0.4, H * 0.3);
                    cairo_move_to(k, W * 0.85, H * 0.15);
                    cairo_line_to(k, W * 0.6, H * 0.3);
                });
            }
            if (index == 19) {  // bull's hairy chest
                for (int i = 0; i < 12; ++i) {
                    const double x = rng.range(0.3, 0.7) * W, y = rng.range(0.2, 0.5) * H;
                    line(cr, L.accent, 3, [&](cairo_t* k) {
                        cairo_move_to(k, x, y);
                        cairo_rel_line_to(k, 5, 8);
                    });
                }
                belt(cr, W, H, hex(0x3a2418), hex(0xc9a04a));
            }
            if (index == 4) {
                belt(cr, W, H, L.accent, hex(0xd8c8a0));
            }
            break;
        }
        case Decor::Fur: {
            const Col tuft = darker(L.shirt, 0.8);
            for (int i = 0; i < 60; ++i) {
                const double x = rng.range(0.05, 0.95) * W, y = rng.range(0.05, 0.95) * H;
                line(cr, tuft, 4, [&](cairo_t* k) {
                    cairo_move_to(k, x, y);
                    cairo_rel_curve_to(k, 3, 6, -2, 10, 2, 16);
                });
            }
            if (index == 16) {  // grey chest of the ape
                shape(cr, L.skin,
                      [&](cairo_t* k) { ellipse(k, W / 2, H * 0.55, W * 0.32, H * 0.32); }, {4, 3});
                line(cr, darker(L.skin, 0.7), 4, [&](cairo_t* k) {
                    cairo_move_to(k, W * 0.3, H * 0.5);
                    cairo_curve_to(k, W * 0.4, H * 0.58, W * 0.45, H * 0.55, W * 0.5, H * 0.48);
                    cairo_curve_to(k, W * 0.55, H * 0.55, W * 0.6, H * 0.58, W * 0.7, H * 0.5);
                });
            }
            if (index == 20) {  // fur mantle over blue-grey skin
                shape(
                    cr, L.skin,
                    [&](cairo_t* k) {
                        polygon(k, {W * 0.25, H * 0.3, W * 0.75, H * 0.3, W * 0.7, H, W * 0.3, H});
                    },
                    {4, 2, false});
                shape(cr, L.accent, [&](cairo_t* k) {
                    smoothClosed(k, {0, H * 0.05, W * 0.5, H * 0.15, W, H * 0.05, W * 0.95,
                                     H * 0.35, W * 0.5, H * 0.42, W * 0.05, H * 0.35});
                });
                belt(cr, W, H, hex(0x4a3322), hex(0xb9bec6));
            }
            if (index == 28) {
                flat(cr, withAlpha(lighter(L.shirt, 0.2), 0.6),
                     [&](cairo_t* k) { ellipse(k, W / 2, H * 0.6, W * 0.28, H * 0.3); });
            }
            break;
        }
        case Decor::Robot: {
            shape(cr, darker(L.shirt, 0.85),
                  [&](cairo_t* k) { roundRect(k, W * 0.22, H * 0.3, W * 0.56, H * 0.42, 14); },
                  {4, 2, false});
            const Col lamps[3] = {hex(0x3fa9f5), hex(0xf6d23a), hex(0x5ad16a)};
            for (int i = 0; i < 3; ++i) {
                shape(cr, lamps[i],
                      [&](cairo_t* k) { ellipse(k, W * (0.35 + i * 0.15), H * 0.42, 11, 11); },
                      {3, 1});
            }
            for (int i = 0; i < 3; ++i) {
                flat(cr, darker(L.shirt, 0.6), [&](cairo_t* k) {
                    roundRect(k, W * 0.32, H * (0.53 + i * 0.055), W * 0.36, 7, 3);
                });
            }
            for (double x : {W * 0.1, W * 0.9}) {
                for (double y : {H * 0.2, H * 0.85}) {
                    flat(cr, darker(L.shirt, 0.6), [&](cairo_t* k) { ellipse(k, x, y, 5, 5); });
                }
            }
            break;
        }
        case Decor::Ribs: {
            flat(cr, L.skin,
                 [&](cairo_t* k) { roundRect(k, W / 2 - 9, H * 0.1, 18, H * 0.85, 8); });
            for (int i = 0; i < 5; ++i) {
                const double y = H * (0.22 + i * 0.12);
                line(cr, L.skin, 11, [&](cairo_t* k) {
                    cairo_move_to(k, W / 2, y);
                    cairo_curve_to(k, W * 0.3, y - 12, W * 0.18, y, W * 0.2, y + 14);
                    cairo_move_to(k, W / 2, y);
                    cairo_curve_to(k, W * 0.7, y - 12, W * 0.82, y, W * 0.8, y + 14);
                });
            }
            shape(cr, L.skin, [&](cairo_t* k) { ellipse(k, W / 2, H * 0.93, W * 0.3, 16); },
                  {4, 2, false});
            break;
        }
        case Decor::Bark:
            for (int i = 0; i < 7; ++i) {
                const double x = W * (0.12 + i * 0.13);
                line(cr, darker(L.shirt, 0.7), 5, [&](cairo_t* k) {
                    cairo_move_to(k, x, H * 0.05);
                    cairo_curve_to(k, x + 12, H * 0.35, x - 12, H * 0.65, x + 4, H);
                });
            }
            for (int i = 0; i < 4; ++i) {
                const double x = rng.range(0.2, 0.8) * W, y = rng.range(0.3, 0.8) * H;
                shape(cr, L.accent, [&](cairo_t* k) { ellipse(k, x, y, 12, 7); }, {3, 1});
            }
            break;
        case Decor::Rock:
            for (int i = 0; i < 6; ++i) {
                const double x = rng.range(0.1, 0.9) * W, y = rng.range(0.15, 0.9) * H;
                line(cr, darker(L.shirt, 0.6), 4, [&](cairo_t* k) {
                    cairo_move_to(k, x, y);
                    cairo_rel_line_to(k, rng.range(-20, 20), rng.range(10, 25));
                    cairo_rel_line_to(k, rng.range(-15, 15), rng.range(10, 20));
                });
            }
            flat(cr, withAlpha(L.accent, 0.4),
                 [&](cairo_t* k) { ellipse(k, W / 2, H * 0.5, 34, 34); });
            shape(cr, L.accent, [&](cairo_t* k) { star(k, W / 2, H * 0.5, 22, 10, 4); }, {3, 1});
            break;
        case Decor::Scales:
            for (int row = 0; row < 9; ++row) {
                for (int col = 0; col < 8; ++col) {
                    const double x = W * (col + (row % 2) * 0.5) / 7.0, y = H * (0.08 + row * 0.11);
                    line(cr, darker(L.shirt, 0.75), 3,
                         [&](cairo_t* k) { cairo_arc(k, x, y, 15, 0.15 * kPi, 0.85 * kPi); });
                }
            }
            flat(cr, withAlpha(L.accent, 0.7),
                 [&](cairo_t* k) { ellipse(k, W / 2, H * 0.65, W * 0.22, H * 0.3); });
            if (index == 22) {
                belt(cr, W, H, hex(0x14625c), hex(0xf2d36b));
            }
            break;
        case Decor::Feathers:
            shape(cr, L.accent, [&](cairo_t* k) { ellipse(k, W / 2, H * 0.2, W * 0.45, H * 0.22); },
                  {4, 2, false});
            for (int row = 0; row < 5; ++row) {
                for (int col = 0; col < 6; ++col) {
                    const double x = W * (0.08 + col * 0.17 + (row % 2) * 0.08),
                                 y = H * (0.42 + row * 0.11);
                    line(cr, darker(L.shirt, 0.7), 3.5, [&](cairo_t* k) {
                        cairo_move_to(k, x - 14, y);
                        cairo_curve_to(k, x - 8, y + 14, x + 8, y + 14, x + 14, y);
                    });
                }
            }
            break;
        case Decor::Toga:
            flat(cr, L.skin, [&](cairo_t* k) { polygon(k, {W * 0.55, 0, W, 0, W, H * 0.5}); });
            shape(cr, lighter(L.shirt, 0.2),
                  [&](cairo_t* k) {
                      polygon(k, {0, H * 0.05, W * 0.45, 0, W * 0.95, H * 0.55, W * 0.95, H * 0.7,
                                  0, H * 0.3});
                  },
                  {4, 2, false});
            for (int i = 0; i < 3; ++i) {
                line(cr, darker(L.shirt, 0.82), 3.5, [&](cairo_t* k) {
                    cairo_move_to(k, W * (0.1 + i * 0.2), H * (0.12 + i * 0.06));
                    cairo_line_to(k, W * (0.5 + i * 0.15), H * (0.6 + i * 0.12));
                });
            }
            shape(cr, L.accent, [&](cairo_t* k) { cairo_rectangle(k, 0, H - 30, W, 20); },
                  {3, 1, false});
            if (index == 21) {  // wind curls on the sky-blue robe
                for (int i = 0; i < 3; ++i) {
                    line(cr, kWhite, 5, [&](cairo_t* k) {
                        cairo_arc(k, W * (0.3 + i * 0.2), H * (0.78 - i * 0.05), 14, kPi,
                                  2.6 * kPi);
                    });
                }
            }
            break;
        case Decor::Emblem:
            shape(cr, L.accent, [&](cairo_t* k) { ellipse(k, W / 2, H * 0.55, 42, 42); }, {4, 2});
            shape(cr, hex(0xf6c23a), [&](cairo_t* k) { star(k, W / 2, H * 0.555, 32, 14, 5); },
                  {3, 1});
            break;
        case Decor::Collar:
            flat(cr, L.skin, [&](cairo_t* k) { cairo_rectangle(k, 0, 0, W, H * 0.62); });
            for (int i = 0; i < 3; ++i) {
                line(
                    cr, i % 2 ? hex(0x2a64c8) : L.accent, 16,
                    [&](cairo_t* k) {
                        cairo_arc(k, W / 2, -H * 0.05, W * 0.34 + i * 16, 0.15 * kPi, 0.85 * kPi);
                    },
                    false);
            }
            shape(cr, L.shirt, [&](cairo_t* k) { cairo_rectangle(k, 0, H * 0.62, W, H); },
                  {4, 2, false});
            belt(cr, W, H * 0.72, L.accent, hex(0x2a64c8));
            break;
        case Decor::Suit:
            flat(cr, hex(0xe8e8ee), [&](cairo_t* k) {
                polygon(k, {W * 0.38, 0, W * 0.62, 0, W * 0.5, H * 0.55});
            });
            shape(cr, hex(0x2a2a30),
                  [&](cairo_t* k) {
                      polygon(k, {W * 0.46, H * 0.08, W * 0.54, H * 0.08, W * 0.56, H * 0.42,
                                  W * 0.5, H * 0.5, W * 0.44, H * 0.42});
                  },
                  {3, 1, false});
            line(cr, hex(0x1d1d22), 3, [&](cairo_t* k) {  // stitches
                cairo_move_to(k, W * 0.15, H * 0.7);
                cairo_line_to(k, W * 0.35, H * 0.7);
                for (int i = 0; i < 5; ++i) {
                    cairo_move_to(k, W * (0.17 + i * 0.04), H * 0.66);
                    cairo_line_to(k, W * (0.17 + i * 0.04), H * 0.74);
                }
            });
            break;
        case Decor::Dress:
            shape(cr, lighter(L.shirt, 0.25),
                  [&](cairo_t* k) { cairo_rectangle(k, 0, H * 0.55, W, H * 0.12); }, {0, 0, false});
            for (int i = 0; i < 6; ++i) {
                flat(cr, L.accent, [&](cairo_t* k) {
                    star(k, rng.range(0.15, 0.85) * W, rng.range(0.2, 0.9) * H, 9, 4, 4);
                });
            }
            break;
        case Decor::Studs:
            flat(cr, index == 40 ? hex(0xf6a6e0) : hex(0xe23b3b), [&](cairo_t* k) {
                polygon(k, {W * 0.36, 0, W * 0.64, 0, W * 0.6, H, W * 0.4, H});
            });
            if (index == 40) {  // glam: a big star on the shirt
                shape(cr, L.accent, [&](cairo_t* k) { star(k, W / 2, H * 0.5, 34, 15, 5); },
                      {3, 1});
            } else {
                text(cr, "A", W / 2, H * 0.5, 60, kInk, kWhite, 2);
            }
            for (int i = 0; i < 6; ++i) {
                for (double x : {W * 0.2, W * 0.8}) {
                    shape(cr, L.accent,
                          [&](cairo_t* k) { star(k, x, H * (0.15 + i * 0.13), 7, 3, 4); },
                          {1.5, 1, false});
                }
            }
            line(cr, darker(L.shirt, 0.5), 4, [&](cairo_t* k) {
                cairo_move_to(k, W * 0.36, 0);
                cairo_line_to(k, W * 0.4, H);
                cairo_move_to(k, W * 0.64, 0);
                cairo_line_to(k, W * 0.6, H);
            });
            break;
        case Decor::Coat:
            flat(cr, hex(0x2e2e36), [&](cairo_t* k) {
                polygon(k, {W * 0.4, 0, W * 0.6, 0, W * 0.56, H, W * 0.44, H});
            });
            line(cr, L.accent, 5, [&](cairo_t* k) {
                cairo_move_to(k, W * 0.4, 0);
                cairo_line_to(k, W * 0.3, H * 0.35);
                cairo_move_to(k, W * 0.6, 0);
                cairo_line_to(k, W * 0.7, H * 0.35);
            });
            line(
                cr, hex(0x6a6a76), 12,
                [&](cairo_t* k) {  // holster strap
                    cairo_move_to(k, W * 0.12, H * 0.2);
                    cairo_line_to(k, W * 0.85, H * 0.8);
                },
                false);
            belt(cr, W, H, hex(0x111114), hex(0x9aa0aa));
            break;
        case Decor::Singlet:
            flat(cr, L.skin, [&](cairo_t* k) {
                polygon(k, {0, 0, W * 0.3, 0, W * 0.36, H * 0.4, W * 0.64, H * 0.4, W * 0.7, 0, W,
                            0, W, H * 0.5, 0, H * 0.5});
            });
            shape(cr, L.shirt,
                  [&](cairo_t* k) {
                      polygon(k, {W * 0.28, 0, W * 0.38, 0, W * 0.42, H * 0.36, W * 0.58, H * 0.36,
                                  W * 0.62, 0, W * 0.72, 0, W * 0.9, H * 0.45, W * 0.1, H * 0.45});
                  },
                  {0, 0, false});
            shape(cr, L.accent,
                  [&](cairo_t* k) { roundRect(k, W * 0.05, H - 58, W * 0.9, 44, 16); }, {4, 2});
            shape(cr, hex(0xf7f2d0), [&](cairo_t* k) { ellipse(k, W / 2, H - 36, 32, 26); },
                  {4, 2});
            shape(cr, hex(0xe23b3b), [&](cairo_t* k) { star(k, W / 2, H - 36, 18, 8, 5); }, {2, 1});
            break;
        case Decor::Sailor:
            for (int i = 0; i < 4; ++i) {
                flat(cr, kWhite,
                     [&](cairo_t* k) { cairo_rectangle(k, 0, H * (0.45 + i * 0.13), W, 10); });
            }
            shape(cr, kWhite,
                  [&](cairo_t* k) {
                      polygon(k, {W * 0.1, 0, W * 0.9, 0, W * 0.5, H * 0.38});
                  },
                  {4, 2, false});
            shape(cr, L.accent,
                  [&](cairo_t* k) {
                      polygon(k, {W * 0.4, H * 0.3, W * 0.6, H * 0.3, W * 0.55, H * 0.5, W * 0.5,
                                  H * 0.42, W * 0.45, H * 0.5});
                  },
                  {3, 1});
            break;
        case Decor::Lamellar:
            for (int row = 0; row < 6; ++row) {
                const double y = H * (0.12 + row * 0.14);
                shape(cr, row % 2 ? L.shirt : darker(L.shirt, 0.85),
                      [&](cairo_t* k) { cairo_rectangle(k, 0, y, W, H * 0.12); }, {0, 0, false});
                line(cr, hex(0xf2c230), 3, [&](cairo_t* k) {
                    for (double x = 12; x < W; x += 24) {
                        cairo_move_to(k, x, y + 4);
                        cairo_line_to(k, x, y + H * 0.1);
                    }
                });
            }
            shape(
                cr, L.accent,
                [&](cairo_t* k) {
                    polygon(k, {W * 0.35, 0, W * 0.65, 0, W * 0.55, H * 0.35, W * 0.45, H * 0.35});
                },
                {3, 1, false});
            break;
        case Decor::Plate:
            shape(cr, lighter(L.shirt, 0.2),
                  [&](cairo_t* k) { roundRect(k, W * 0.18, H * 0.2, W * 0.64, H * 0.45, 30); });
            shape(cr, L.accent,
                  [&](cairo_t* k) {
                      polygon(k, {W * 0.5, H * 0.28, W * 0.62, H * 0.36, W * 0.58, H * 0.56,
                                  W * 0.5, H * 0.62, W * 0.42, H * 0.56, W * 0.38, H * 0.36});
                  },
                  {3, 1});
            shape(cr, hex(0xf2c230),
                  [&](cairo_t* k) {
                      cairo_rectangle(k, W * 0.48, H * 0.32, W * 0.04, H * 0.24);
                      cairo_rectangle(k, W * 0.42, H * 0.4, W * 0.16, H * 0.04);
                  },
                  {0, 0, false});
            for (int i = 0; i < 3; ++i) {
                line(cr, darker(L.shirt, 0.7), 4, [&](cairo_t* k) {
                    cairo_move_to(k, W * 0.15, H * (0.72 + i * 0.08));
                    cairo_line_to(k, W * 0.85, H * (0.72 + i * 0.08));
                });
            }
            break;
        case Decor::Cuirass:
            shape(cr, L.shirt,
                  [&](cairo_t* k) { roundRect(k, W * 0.08, H * 0.12, W * 0.84, H * 0.82, 40); },
                  {4, 2});
            line(cr, darker(L.shirt, 0.7), 4.5, [&](cairo_t* k) {
                cairo_move_to(k, W * 0.24, H * 0.38);
                cairo_curve_to(k, W * 0.34, H * 0.48, W * 0.46, H * 0.46, W * 0.5, H * 0.4);
                cairo_curve_to(k, W * 0.54, H * 0.46, W * 0.66, H * 0.48, W * 0.76, H * 0.38);
                cairo_move_to(k, W * 0.5, H * 0.44);
                cairo_line_to(k, W * 0.5, H * 0.85);
            });
            if (index == 31) {  // red cloak clasp
                shape(cr, L.accent,
                      [&](cairo_t* k) {
                          ellipse(k, W * 0.15, H * 0.15, 16, 16);
                          ellipse(k, W * 0.85, H * 0.15, 16, 16);
                      },
                      {3, 1});
            } else {
                shape(cr, L.accent, [&](cairo_t* k) { star(k, W / 2, H * 0.62, 20, 9, 8); },
                      {3, 1});
            }
            break;
        case Decor::Deel:
            shape(cr, L.accent,
                  [&](cairo_t* k) {
                      polygon(k, {W * 0.3, 0, W * 0.45, 0, W * 0.8, H * 0.45, W * 0.68, H * 0.5});
                  },
                  {3, 1, false});
            belt(cr, W, H, hex(0xe35a2e), hex(0xf2c04a));
            for (int i = 0; i < 3; ++i) {
                flat(cr, L.accent,
                     [&](cairo_t* k) { ellipse(k, W * 0.72, H * (0.55 + i * 0.09), 6, 6); });
            }
            break;
        case Decor::Tunic:
            if (index == 11) {  // leopard fur over one shoulder
                flat(cr, L.skin, [&](cairo_t* k) { polygon(k, {W * 0.55, 0, W, 0, W, H * 0.45}); });
                for (int i = 0; i < 14; ++i) {
                    const double x = rng.range(0.1, 0.9) * W, y = rng.range(0.3, 0.95) * H;
                    flat(cr, L.accent, [&](cairo_t* k) { ellipse(k, x, y, 8, 6); });
                }
                line(cr, darker(L.shirt, 0.7), 4, [&](cairo_t* k) {
                    cairo_move_to(k, W * 0.5, 0);
                    cairo_line_to(k, W, H * 0.5);
                });
            } else {  // Hodor: a rough jerkin with lacing
                shape(cr, L.accent,
                      [&](cairo_t* k) { roundRect(k, W * 0.3, H * 0.1, W * 0.4, H * 0.9, 20); },
                      {3, 1, false});
                line(cr, hex(0x3a2c1e), 3, [&](cairo_t* k) {
                    for (int i = 0; i < 5; ++i) {
                        const double y = H * (0.25 + i * 0.13);
                        cairo_move_to(k, W * 0.42, y);
                        cairo_line_to(k, W * 0.58, y + 14);
                        cairo_move_to(k, W * 0.58, y);
                        cairo_line_to(k, W * 0.42, y + 14);
                    }
                });
                belt(cr, W, H, hex(0x3a2c1e), hex(0x8a8f96));
            }
            break;
    }
}

Picture drawBody(int index, const Look& L) {
    Picture p(heroName(index) + "Body.png", static_cast<int>(L.W), static_cast<int>(L.H));
    auto cr = p.draw();
    const PathFn torso = [&](cairo_t* k) { torsoPath(k, L.W, L.H, L.torso); };
    shape(cr.get(), L.shirt, torso, {0, 7, true, 0.25});
    cairo_save(cr.get());
    cairo_new_path(cr.get());
    torso(cr.get());
    cairo_clip(cr.get());
    decorate(cr.get(), index, L);
    cairo_restore(cr.get());
    line(cr.get(), darker(L.shirt, 0.42), 5, torso);
    return p;
}

// ---------------------------------------------------------------------------------------------
// 4. Arms
// ---------------------------------------------------------------------------------------------
// The left hand (on the viewer's left, thumb towards the body); the right hand is its mirror.
Picture drawArm(int index, const Look& L) {
    const std::string name = heroName(index);
    const PartLayout& row = heroLayout(index);
    const double aw = std::round(L.W * 0.38), ah = std::round(L.H * 0.74);
    Picture p(name + "LeftHand.png", static_cast<int>(aw), static_cast<int>(ah));
    auto holder = p.draw();
    cairo_t* cr = holder.get();
    const double cx = aw / 2;
    const double pivotY = (1 - row.handAnchor.y) * ah;
    const double rs = std::min(pivotY - 3, aw * 0.44);
    const double rf = aw * 0.42;
    const double fistY = ah - rf - 4;
    const double armW = aw * 0.56;
    Rng rng(name + "arm");

    Col upper = L.skin, lower = L.skin, fist = L.skin, cap = L.skin;
    double sleeveEnd = pivotY;  // where the sleeve colour stops
    switch (L.arm) {
        case Arm::Sleeve:
            upper = cap = L.shirt;
            sleeveEnd = pivotY + (fistY - pivotY) *
                                     (index == 13 || index == 27 || index == 15 ? 0.85 : 0.55);
            break;
        case Arm::Glove:
            fist = index == 9 ? hex(0xf2f2f2) : hex(0x6b4a2e);
            if (index == 38) {
                upper = cap = L.shirt;
                sleeveEnd = pivotY + (fistY - pivotY) * 0.7;
            }
            break;
        case Arm::Metal:
            upper = lower = fist = cap = L.shirt;
            break;
        case Arm::Fur:
            upper = lower = cap = index == 36 ? L.accent : L.shirt;
            fist = index == 16 ? hex(0x4a4240) : (index == 28 ? darker(L.shirt, 0.8) : L.skin);
            if (index == 24) {
                upper = lower = cap = hex(0x8b6a45);
            }
            break;
        case Arm::Bone:
            break;
        case Arm::Bark:
            upper = lower = fist = cap = L.shirt;
            break;
        case Arm::Stone:
            upper = lower = fist = cap = L.shirt;
            break;
        case Arm::Claw:
            upper = lower = fist = cap = L.skin;
            break;
        case Arm::Pompom:
            break;
        case Arm::Tentacle:
            upper = lower = fist = cap = L.skin;
            break;
        case Arm::Wing:
            upper = lower = cap = L.shirt;
            fist = L.boots;
            break;
        case Arm::Bare:
            break;
    }
    if (index == 37) {
        upper = lower = fist = cap = L.skin;
    }

    if (L.arm == Arm::Bone) {
        line(cr, darker(L.skin, 0.5), 22, [&](cairo_t* k) {
            cairo_move_to(k, cx, pivotY);
            cairo_line_to(k, cx, fistY);
        });
        line(cr, L.skin, 14, [&](cairo_t* k) {
            cairo_move_to(k, cx, pivotY);
            cairo_line_to(k, cx, fistY);
        });
        shape(cr, L.skin,
              [&](cairo_t* k) {
                  ellipse(k, cx, pivotY, rs * 0.8, rs * 0.7);
                  ellipse(k, cx, (pivotY + fistY) / 2, 14, 11);
              },
              {4, 2});
        shape(cr, L.skin,
              [&](cairo_t* k) {
                  for (int i = 0; i < 4; ++i) {
                      roundRect(k, cx - rf + i * rf * 0.5, fistY - 6, rf * 0.42, rf * 1.3, 5);
                  }
              },
              {3, 1, false});
        return p;
    }

    if (L.arm == Arm::Stone) {
        for (int i = 0; i < 4; ++i) {
            const double y = pivotY + (fistY - pivotY) * i / 3.0;
            const double r = i == 0 ? rs : armW * 0.55;
            shape(cr, i % 2 ? darker(upper, 0.92) : upper,
                  [&](cairo_t* k) {
                      polygon(
                          k, {cx - r, y - r * 0.2, cx - r * 0.4, y - r, cx + r * 0.6, y - r * 0.8,
                              cx + r, y + r * 0.1, cx + r * 0.3, y + r, cx - r * 0.8, y + r * 0.7});
                  },
                  {4, 3});
        }
        shape(cr, darker(upper, 0.9),
              [&](cairo_t* k) {
                  polygon(k, {cx - rf, fistY - rf * 0.4, cx - rf * 0.3, fistY - rf, cx + rf,
                              fistY - rf * 0.5, cx + rf * 0.9, fistY + rf * 0.7, cx - rf * 0.2,
                              fistY + rf, cx - rf, fistY + rf * 0.4});
              },
              {4, 3});
        return p;
    }

    // Shaft, sleeve, shoulder cap and fist.
    shape(cr, lower,
          [&](cairo_t* k) { roundRect(k, cx - armW / 2, pivotY, armW, fistY - pivotY, armW / 2); });
    if (sleeveEnd > pivotY) {
        shape(cr, upper, [&](cairo_t* k) {
            roundRect(k, cx - armW / 2 - 4, pivotY, armW + 8, sleeveEnd - pivotY, armW / 2.5);
        });
    }
    shape(cr, cap, [&](cairo_t* k) { ellipse(k, cx, pivotY, rs, rs * 0.95); });

    switch (L.arm) {
        case Arm::Metal:
            for (int i = 1; i < 4; ++i) {
                line(cr, darker(L.shirt, 0.6), 4, [&](cairo_t* k) {
                    const double y = pivotY + (fistY - pivotY) * i / 4.0;
                    cairo_move_to(k, cx - armW / 2 + 2, y);
                    cairo_line_to(k, cx + armW / 2 - 2, y);
                });
            }
            if (index == 34) {
                shape(cr, L.accent, [&](cairo_t* k) { ellipse(k, cx, pivotY, rs * 0.5, rs * 0.5); },
                      {3, 1});
            }
            break;
        case Arm::Fur:
            for (int i = 0; i < 14; ++i) {
                const double y = rng.range(pivotY, fistY);
                const double side = (i % 2 ? 1 : -1) * armW / 2;
                line(cr, darker(upper, 0.7), 4, [&](cairo_t* k) {
                    cairo_move_to(k, cx + side * 0.9, y);
                    cairo_rel_line_to(k, side * 0.35, 8);
                });
            }
            break;
        case Arm::Bark:
            line(cr, darker(upper, 0.65), 4, [&](cairo_t* k) {
                cairo_move_to(k, cx - 6, pivotY);
                cairo_curve_to(k, cx + 6, pivotY + 40, cx - 6, fistY - 40, cx + 4, fistY);
            });
            shape(cr, L.accent, [&](cairo_t* k) { ellipse(k, cx + armW / 2, pivotY + 40, 13, 7); },
                  {3, 1});
            break;
        case Arm::Tentacle:
            for (int i = 0; i < 5; ++i) {
                shape(cr, L.accent,
                      [&](cairo_t* k) {
                          ellipse(k, cx + armW * 0.15, pivotY + 20 + i * (fistY - pivotY - 30) / 5,
                                  7, 6);
                      },
                      {2, 1, false});
            }
            break;
        case Arm::Wing:
            for (int i = 0; i < 5; ++i) {
                shape(cr, i % 2 ? lighter(upper, 0.15) : upper,
                      [&](cairo_t* k) {
                          const double y = pivotY + i * (fistY - pivotY) / 5;
                          ellipse(k, cx - armW * 0.45, y + 18, 14, 26);
                      },
                      {3, 1, false});
            }
            break;
        case Arm::Claw:
            shape(cr, L.accent,
                  [&](cairo_t* k) {
                      polygon(k, {cx - armW / 2, pivotY + 30, cx - armW / 2 - 20, pivotY + 50,
                                  cx - armW / 2, pivotY + 80});
                  },
                  {3, 1, false});
            break;
        default:
            break;
    }

    // Wrist bands.
    if (index == 2 || index == 31 || index == 25 || index == 14) {
        shape(
            cr, index == 25 ? hex(0x6b4a2e) : hex(0xf2c230),
            [&](cairo_t* k) { roundRect(k, cx - armW / 2 - 3, fistY - rf - 18, armW + 6, 18, 6); },
            {3, 1, false});
    }
    if (index == 9) {
        shape(
            cr, hex(0xf2f2f2),
            [&](cairo_t* k) { roundRect(k, cx - armW / 2 - 2, fistY - rf - 14, armW + 4, 16, 5); },
            {3, 1, false});
    }

    // The fist (with a thumb towards the body) or a pompom, claws, talons.
    if (L.arm == Arm::Pompom) {
        shape(cr, L.skin, [&](cairo_t* k) { ellipse(k, cx, fistY, rf * 0.8, rf * 0.8); });
        for (int i = 0; i < 22; ++i) {
            const double a = i * 2 * kPi / 22;
            line(cr, i % 2 ? L.shirt : L.accent, 9, [&](cairo_t* k) {
                cairo_move_to(k, cx, fistY);
                cairo_line_to(k, cx + std::cos(a) * rf * 1.15, fistY + std::sin(a) * rf * 1.05);
            });
        }
        return p;
    }
    shape(cr, fist, [&](cairo_t* k) { ellipse(k, cx, fistY, rf, rf * 0.95); });
    shape(cr, fist,
          [&](cairo_t* k) { ellipse(k, cx + rf * 0.7, fistY - rf * 0.3, rf * 0.38, rf * 0.5); },
          {4, 1, false});
    line(cr, darker(fist, 0.6), 3, [&](cairo_t* k) {
        cairo_move_to(k, cx - rf * 0.6, fistY - rf * 0.05);
        cairo_line_to(k, cx + rf * 0.2, fistY - rf * 0.05);
        cairo_move_to(k, cx - rf * 0.6, fistY + rf * 0.35);
        cairo_line_to(k, cx + rf * 0.2, fistY + rf * 0.35);
    });
    if (L.arm == Arm::Claw || L.arm == Arm::Wing || index == 16 || index == 19) {
        for (int i = 0; i < 3; ++i) {
            shape(cr, index == 6 ? hex(0x3a2a20) : hex(0xf4efe6),
                  [&](cairo_t* k) {
                      const double x = cx - rf * 0.6 + i * rf * 0.55;
                      polygon(k, {x - 6, fistY + rf * 0.7, x + 6, fistY + rf * 0.7, x,
                                  fistY + rf * 1.15});
                  },
                  {2, 1, false});
        }
    }
    if (index == 35) {  // Popeye's anchor tattoo on the forearm
        line(cr, hex(0x1f4a8c), 4, [&](cairo_t* k) {
            const double y = (pivotY + fistY) / 2 + 10;
            cairo_move_to(k, cx, y - 18);
            cairo_line_to(k, cx, y + 14);
            cairo_move_to(k, cx - 9, y - 8);
            cairo_line_to(k, cx + 9, y - 8);
            cairo_arc(k, cx, y + 4, 11, 0.1 * kPi, 0.9 * kPi);
        });
    }
    if (index == 17) {  // stitches on the wrist
        line(cr, kInk, 3, [&](cairo_t* k) {
            cairo_move_to(k, cx - armW / 2, fistY - rf - 6);
            cairo_line_to(k, cx + armW / 2, fistY - rf - 6);
            for (int i = 0; i < 4; ++i) {
                cairo_move_to(k, cx - armW / 2 + 6 + i * armW / 4, fistY - rf - 12);
                cairo_line_to(k, cx - armW / 2 + 6 + i * armW / 4, fistY - rf);
            }
        });
    }
    return p;
}

// ---------------------------------------------------------------------------------------------
// 5. Pants
// ---------------------------------------------------------------------------------------------
Picture drawPants(int index, const Look& L) {
    const std::string name = heroName(index);
    const PartLayout& row = heroLayout(index);
    double pw = std::round(L.W * 0.88), ph = std::round(L.H * 0.44);
    if (L.legs == Legs::Tail) {
        pw = std::round(L.W * 1.25);
    }
    if (L.legs == Legs::Robe || L.legs == Legs::Hakama) {
        pw = std::round(L.W * 0.98);
    }
    Picture p(name + "Pants.png", static_cast<int>(pw), static_cast<int>(ph));
    auto holder = p.draw();
    cairo_t* cr = holder.get();
    // The legs stand around the anchor's x (the body's centre line).
    const double cx = row.pantsAnchor.x * pw;
    const double legW = L.W * 0.32;
    const double hipH = ph * 0.32;
    const double footH = ph * 0.24;
    const double legL = cx - L.W * 0.2, legR = cx + L.W * 0.2;
    Rng rng(name + "pants");

    auto leg = [&](double x, Col c) {
        shape(cr, c, [&](cairo_t* k) {
            roundRect(k, x - legW / 2, hipH * 0.5, legW, ph - footH - hipH * 0.5 + 6, 14);
        });
    };
    auto boot = [&](double x, double dir, Col c) {
        shape(cr, c, [&](cairo_t* k) {
            roundRect(k, x - legW / 2 - 4 + (dir > 0 ? 0 : -12), ph - footH - 4, legW + 16, footH,
                      footH * 0.45);
        });
    };
    auto hips = [&](Col c, double width) {
        shape(cr, c, [&](cairo_t* k) { roundRect(k, cx - width / 2, 3, width, hipH, 16); });
    };

    switch (L.legs) {
        case Legs::Trousers:
        case Legs::Metal:
        case Legs::Fur:
        case Legs::Stone: {
            const Col c = L.pants;
            leg(legL, c);
            leg(legR, c);
            hips(c, L.W * 0.8);
            if (L.legs == Legs::Metal) {
                for (double x : {legL, legR}) {
                    shape(cr, lighter(c, 0.2),
                          [&](cairo_t* k) { ellipse(k, x, ph * 0.5, legW * 0.4, 12); }, {3, 1});
                }
            }
            if (L.legs == Legs::Fur) {
                for (int i = 0; i < 16; ++i) {
                    const double x = (i % 2 ? legL : legR) + rng.range(-legW / 2, legW / 2);
                    const double y = rng.range(hipH, ph - footH);
                    line(cr, darker(c, 0.7), 4, [&](cairo_t* k) {
                        cairo_move_to(k, x, y);
                        cairo_rel_line_to(k, 3, 9);
                    });
                }
            }
            if (L.legs == Legs::Stone) {
                line(cr, darker(c, 0.6), 4, [&](cairo_t* k) {
                    cairo_move_to(k, legL - 10, ph * 0.4);
                    cairo_rel_line_to(k, 14, 12);
                    cairo_move_to(k, legR + 5, ph * 0.5);
                    cairo_rel_line_to(k, -10, 14);
                });
            }
            if (index == 7) {  // jeans turn-ups and stitching
                line(cr, lighter(c, 0.35), 3, [&](cairo_t* k) {
                    cairo_move_to(k, cx, hipH * 0.6);
                    cairo_line_to(k, cx, hipH);
                });
            }
            boot(legL, -1, L.boots);
            boot(legR, 1, L.boots);
            if (index == 10) {  // white soles of the sneakers
                flat(cr, kWhite, [&](cairo_t* k) {
                    cairo_rectangle(k, legL - legW / 2 - 14, ph - 14, legW + 14, 8);
                    cairo_rectangle(k, legR - legW / 2, ph - 14, legW + 14, 8);
                });
            }
            break;
        }
        case Legs::Shorts:
            leg(legL, L.skin);
            leg(legR, L.skin);
            shape(cr, L.pants,
                  [&](cairo_t* k) { roundRect(k, cx - L.W * 0.42, 3, L.W * 0.84, ph * 0.55, 16); });
            line(cr, darker(L.pants, 0.6), 4, [&](cairo_t* k) {
                cairo_move_to(k, cx, ph * 0.25);
                cairo_line_to(k, cx, ph * 0.55);
            });
            boot(legL, -1, L.boots);
            boot(legR, 1, L.boots);
            break;
        case Legs::Skirt:
        case Legs::Kilt:
        case Legs::Loincloth:
        case Legs::Dress: {
            const bool armoured = index == 2 || index == 31;
            leg(legL, L.skin);
            leg(legR, L.skin);
            if (armoured) {
                for (double x : {legL, legR}) {  // greaves
                    shape(cr, hex(0xd9a03a),
                          [&](cairo_t* k) {
                              roundRect(k, x - legW / 2 - 2, ph * 0.5, legW + 4, ph * 0.3, 10);
                          },
                          {3, 1});
                }
            }
            const double skirtH = L.legs == Legs::Loincloth ? ph * 0.5 : ph * 0.62;
            const Col c = L.pants;
            shape(cr, c, [&](cairo_t* k) {
                if (L.legs == Legs::Loincloth) {
                    polygon(k, {cx - L.W * 0.42, 3, cx + L.W * 0.42, 3, cx + L.W * 0.38, hipH,
                                cx + L.W * 0.15, skirtH, cx, hipH * 1.2, cx - L.W * 0.15, skirtH,
                                cx - L.W * 0.38, hipH});
                } else {
                    polygon(k, {cx - L.W * 0.4, 3, cx + L.W * 0.4, 3, cx + L.W * 0.5, skirtH,
                                cx - L.W * 0.5, skirtH});
                }
            });
            if (L.legs == Legs::Kilt) {
                cairo_save(cr);
                for (double x = cx - L.W * 0.5; x < cx + L.W * 0.5; x += 24) {
                    flat(cr, withAlpha(hex(0xd23b2f), 0.6),
                         [&](cairo_t* k) { cairo_rectangle(k, x, 3, 6, skirtH - 3); });
                    flat(cr, withAlpha(hex(0x1d3b6a), 0.5),
                         [&](cairo_t* k) { cairo_rectangle(k, x + 12, 3, 4, skirtH - 3); });
                }
                for (double y = 14; y < skirtH; y += 24) {
                    flat(cr, withAlpha(hex(0xd23b2f), 0.5),
                         [&](cairo_t* k) { cairo_rectangle(k, cx - L.W * 0.5, y, L.W, 5); });
                }
                cairo_restore(cr);
                shape(cr, hex(0xf4f1e8),
                      [&](cairo_t* k) { roundRect(k, cx - 18, hipH * 0.6, 36, 40, 10); }, {3, 1});
            }
            if (armoured) {  // leather strips
                for (int i = 0; i < 7; ++i) {
                    const double x = cx - L.W * 0.42 + i * L.W * 0.14;
                    shape(cr, index == 2 ? hex(0x8a5a2a) : hex(0xa8782c),
                          [&](cairo_t* k) {
                              roundRect(k, x, hipH * 0.5, L.W * 0.11, skirtH - hipH * 0.3, 5);
                          },
                          {3, 1, false});
                }
            }
            if (L.legs == Legs::Dress) {
                for (int i = 0; i < 5; ++i) {
                    shape(cr, lighter(c, 0.25),
                          [&](cairo_t* k) {
                              ellipse(k, cx - L.W * 0.4 + i * L.W * 0.2, skirtH, L.W * 0.11, 12);
                          },
                          {3, 1, false});
                }
            }
            if (index == 14) {  // gold band of the shendyt
                shape(cr, L.boots,
                      [&](cairo_t* k) {
                          polygon(k, {cx - 20, hipH * 0.5, cx + 20, hipH * 0.5, cx + 14, skirtH,
                                      cx - 14, skirtH});
                      },
                      {3, 1});
            }
            const Col feet = (index == 4 || index == 11) ? L.skin : L.boots;
            boot(legL, -1, feet);
            boot(legR, 1, feet);
            break;
        }
        case Legs::Robe:
        case Legs::Hakama: {
            const Col c = L.pants;
            boot(legL, -1, L.boots);
            boot(legR, 1, L.boots);
            shape(cr, c, [&](cairo_t* k) {
                polygon(k, {cx - L.W * 0.42, 3, cx + L.W * 0.42, 3, cx + pw * 0.49,
                            ph - footH * 0.7, cx - pw * 0.49, ph - footH * 0.7});
            });
            line(cr, darker(c, 0.75), 4, [&](cairo_t* k) {
                for (int i = -2; i <= 2; ++i) {
                    cairo_move_to(k, cx + i * L.W * 0.08, hipH);
                    cairo_line_to(k, cx + i * L.W * 0.13, ph - footH * 0.8);
                }
            });
            if (L.legs == Legs::Hakama) {
                shape(cr, hex(0xc8283a),
                      [&](cairo_t* k) {
                          roundRect(k, cx - L.W * 0.42, 3, L.W * 0.84, hipH * 0.7, 8);
                      },
                      {3, 1, false});
            }
            break;
        }
        case Legs::Bones:
            for (double x : {legL, legR}) {
                line(cr, darker(L.skin, 0.5), 20, [&](cairo_t* k) {
                    cairo_move_to(k, x, hipH);
                    cairo_line_to(k, x, ph - footH);
                });
                line(cr, L.skin, 12, [&](cairo_t* k) {
                    cairo_move_to(k, x, hipH);
                    cairo_line_to(k, x, ph - footH);
                });
                shape(cr, L.skin, [&](cairo_t* k) { ellipse(k, x, ph * 0.55, 13, 10); }, {4, 2});
            }
            shape(cr, L.skin,
                  [&](cairo_t* k) { ellipse(k, cx, hipH * 0.8, L.W * 0.34, hipH * 0.7); });
            flat(cr, L.shirt, [&](cairo_t* k) {
                ellipse(k, cx - 22, hipH * 0.9, 12, 10);
                ellipse(k, cx + 22, hipH * 0.9, 12, 10);
            });
            boot(legL, -1, L.skin);
            boot(legR, 1, L.skin);
            break;
        case Legs::Roots:
            for (int i = 0; i < 6; ++i) {
                const double x = cx - L.W * 0.35 + i * L.W * 0.14;
                line(cr, darker(L.pants, 0.6), 16, [&](cairo_t* k) {
                    cairo_move_to(k, x, hipH);
                    cairo_curve_to(k, x + 10, ph * 0.6, x - 20 * (i < 3 ? 1 : -1), ph * 0.8,
                                   x - 34 * (i < 3 ? 1 : -1), ph - 8);
                });
                line(cr, L.pants, 10, [&](cairo_t* k) {
                    cairo_move_to(k, x, hipH);
                    cairo_curve_to(k, x + 10, ph * 0.6, x - 20 * (i < 3 ? 1 : -1), ph * 0.8,
                                   x - 34 * (i < 3 ? 1 : -1), ph - 8);
                });
            }
            leg(legL, L.pants);
            leg(legR, L.pants);
            hips(L.pants, L.W * 0.8);
            break;
        case Legs::Tail: {
            shape(cr, L.pants, [&](cairo_t* k) {  // the fish tail curling out to the right
                cairo_move_to(k, cx + L.W * 0.2, hipH);
                cairo_curve_to(k, cx + L.W * 0.5, ph * 0.9, pw - 60, ph * 0.8, pw - 40, ph * 0.35);
                cairo_line_to(k, pw - 6, ph * 0.1);
                cairo_line_to(k, pw - 20, ph * 0.5);
                cairo_line_to(k, pw - 4, ph * 0.75);
                cairo_curve_to(k, pw - 60, ph * 1.0, cx + L.W * 0.3, ph * 1.0, cx + L.W * 0.1,
                               hipH * 1.4);
                cairo_close_path(k);
            });
            leg(legL, L.pants);
            leg(legR, L.pants);
            hips(L.pants, L.W * 0.8);
            for (int i = 0; i < 3; ++i) {
                line(cr, darker(L.pants, 0.7), 3, [&](cairo_t* k) {
                    cairo_arc(k, legL, ph * (0.4 + i * 0.12), 12, 0.1 * kPi, 0.9 * kPi);
                });
            }
            boot(legL, -1, L.boots);
            boot(legR, 1, L.boots);
            shape(cr, hex(0xf2d36b),
                  [&](cairo_t* k) {
                      for (double x : {legL, legR}) {
                          polygon(k, {x - 20, ph - 8, x - 10, ph - 2, x, ph - 8, x + 10, ph - 2,
                                      x + 20, ph - 8});
                      }
                  },
                  {2, 1, false});
            break;
        }
        case Legs::Hooves:
            leg(legL, L.pants);
            leg(legR, L.pants);
            hips(hex(0x3a2418), L.W * 0.82);
            for (double x : {legL, legR}) {
                shape(cr, L.boots, [&](cairo_t* k) {
                    polygon(k, {x - legW / 2 - 4, ph - footH, x + legW / 2 + 4, ph - footH,
                                x + legW / 2 + 8, ph - 4, x + 3, ph - 4, x, ph - 14, x - 3, ph - 4,
                                x - legW / 2 - 8, ph - 4});
                });
            }
            break;
    }
    return p;
}

// ---------------------------------------------------------------------------------------------
// 6. Heads
// ---------------------------------------------------------------------------------------------
void hairCap(cairo_t* cr, double x, double y, double w, double h, Col c) {
    shape(cr, c, [&](cairo_t* k) {
        cairo_move_to(k, x, y + h * 0.62);
        cairo_curve_to(k, x - 4, y - h * 0.1, x + w + 4, y - h * 0.1, x + w, y + h * 0.62);
        cairo_curve_to(k, x + w * 0.8, y + h * 0.3, x + w * 0.3, y + h * 0.42, x, y + h * 0.62);
        cairo_close_path(k);
    });
}

void beard(cairo_t* cr, double cx, double y, double w, double h, Col c) {
    shape(cr, c, [&](cairo_t* k) {
        cairo_move_to(k, cx - w / 2, y);
        cairo_curve_to(k, cx - w / 2, y + h * 0.8, cx - w * 0.2, y + h, cx, y + h);
        cairo_curve_to(k, cx + w * 0.2, y + h, cx + w / 2, y + h * 0.8, cx + w / 2, y);
        cairo_curve_to(k, cx + w * 0.25, y + h * 0.2, cx - w * 0.25, y + h * 0.2, cx - w / 2, y);
        cairo_close_path(k);
    });
}

void moustache(cairo_t* cr, double cx, double y, double w, Col c, double droop = 0) {
    shape(cr, c,
          [&](cairo_t* k) {
              cairo_move_to(k, cx, y - 4);
              cairo_curve_to(k, cx - w * 0.25, y - 12, cx - w * 0.5, y - 2, cx - w * 0.55,
                             y + 6 + droop);
              cairo_curve_to(k, cx - w * 0.3, y + 4, cx - w * 0.1, y + 8, cx, y + 4);
              cairo_curve_to(k, cx + w * 0.1, y + 8, cx + w * 0.3, y + 4, cx + w * 0.55,
                             y + 6 + droop);
              cairo_curve_to(k, cx + w * 0.5, y - 2, cx + w * 0.25, y - 12, cx, y - 4);
              cairo_close_path(k);
          },
          {3, 1, false});
}

void horn(cairo_t* cr, double bx, double by, double tx, double ty, double thick, Col c) {
    shape(cr, c, [&](cairo_t* k) {
        cairo_move_to(k, bx, by - thick / 2);
        cairo_curve_to(k, (bx + tx) / 2, by - thick, tx, (by + ty) / 2, tx, ty);
        cairo_curve_to(k, tx - (tx - bx) * 0.2, (by + ty) / 2 + thick * 0.3, (bx + tx) / 2,
                       by + thick * 0.2, bx, by + thick / 2);
        cairo_close_path(k);
    });
}

Picture drawHead(int index, const Look& L) {
    const std::string name = heroName(index) + "Head.png";
    const double fw = std::round(L.W * 0.72), fh = std::round(L.W * 0.66);
    double top = 12, bottom = 8, side = 14;
    switch (index) {
        case 0:
            top = 80;
            side = 30;
            break;
        case 2:
            bottom = 60;
            side = 34;
            top = 24;
            break;
        case 4:
            top = 40;
            break;
        case 5:
            top = 40;
            bottom = 70;
            side = 20;
            break;
        case 6:
            side = 40;
            top = 26;
            break;
        case 7:
            top = 40;
            bottom = 60;
            break;
        case 8:
            top = 56;
            side = 24;
            break;
        case 12:
            top = 70;
            break;
        case 13:
            top = 26;
            bottom = 70;
            side = 26;
            break;
        case 14:
            top = 40;
            bottom = 50;
            side = 34;
            break;
        case 15:
            top = 50;
            side = 24;
            break;
        case 16:
            side = 20;
            break;
        case 17:
            side = 30;
            top = 16;
            break;
        case 18:
            side = 46;
            top = 28;
            break;
        case 19:
            top = 50;
            side = 70;
            break;
        case 20:
            top = 50;
            side = 50;
            bottom = 56;
            break;
        case 21:
            top = 40;
            side = 40;
            break;
        case 22:
            top = 44;
            side = 26;
            break;
        case 24:
            top = 40;
            side = 50;
            bottom = 40;
            break;
        case 25:
            side = 30;
            bottom = 60;
            break;
        case 26:
            top = 50;
            side = 20;
            break;
        case 27:
            top = 120;
            bottom = 80;
            side = 40;
            break;
        case 28:
            top = 20;
            side = 22;
            break;
        case 29:
            top = 40;
            bottom = 50;
            side = 20;
            break;
        case 31:
            top = 84;
            side = 24;
            break;
        case 32:
            top = 50;
            side = 20;
            break;
        case 34:
            top = 70;
            side = 16;
            break;
        case 35:
            top = 30;
            side = 50;
            break;
        case 36:
            top = 30;
            bottom = 50;
            side = 30;
            break;
        case 37:
            top = 30;
            side = 26;
            break;
        case 38:
            side = 30;
            bottom = 40;
            top = 20;
            break;
        case 39:
            top = 44;
            side = 26;
            break;
        case 40:
            top = 60;
            side = 56;
            bottom = 30;
            break;
        default:
            break;
    }
    HeadBox hb = headBox(name, fw, fh, top, bottom, side);
    auto holder = hb.pic.draw();
    cairo_t* cr = holder.get();
    const double x = hb.fx, y = hb.fy, w = hb.fw, h = hb.fh, cx = hb.cx();
    const double eyeY = y + h * 0.45, gap = w * 0.2, er = w * 0.1;
    const Col skin = L.skin;
    Rng rng(name);

    switch (index) {
        case 0: {  // Samurai: kabuto with a golden crest
            faceBase(cr, x, y, w, h, skin);
            eyes(cr, cx, eyeY + 6, gap, er * 0.85);
            brows(cr, cx, eyeY - 14, gap, 30, 5, kInk);
            moustache(cr, cx, y + h * 0.72, w * 0.4, kInk, 6);
            shape(cr, L.shirt, [&](cairo_t* k) {
                cairo_move_to(k, x - 26, y + h * 0.42);
                cairo_curve_to(k, x - 10, y - h * 0.35, x + w + 10, y - h * 0.35, x + w + 26,
                               y + h * 0.42);
                cairo_line_to(k, x + w + 10, y + h * 0.3);
                cairo_curve_to(k, x + w * 0.7, y + h * 0.12, x + w * 0.3, y + h * 0.12, x - 10,
                               y + h * 0.3);
                cairo_close_path(k);
            });
            shape(cr, hex(0xf2c230), [&](cairo_t* k) {
                cairo_move_to(k, cx, y - h * 0.05);
                cairo_curve_to(k, cx - w * 0.35, y - h * 0.2, cx - w * 0.45, y - h * 0.45,
                               cx - w * 0.38, y - h * 0.55);
                cairo_curve_to(k, cx - w * 0.25, y - h * 0.3, cx + w * 0.25, y - h * 0.3,
                               cx + w * 0.38, y - h * 0.55);
                cairo_curve_to(k, cx + w * 0.45, y - h * 0.45, cx + w * 0.35, y - h * 0.2, cx,
                               y - h * 0.05);
                cairo_close_path(k);
            });
            shape(cr, hex(0xf2c230), [&](cairo_t* k) { ellipse(k, cx, y - h * 0.05, 12, 12); },
                  {3, 1});
            break;
        }
        case 1: {  // Bane: the breathing mask
            faceBase(cr, x, y, w, h, skin);
            eyes(cr, cx, eyeY - 4, gap, er * 0.8);
            brows(cr, cx, eyeY - 22, gap, 32, -6, darker(skin, 0.45), 8);
            shape(cr, hex(0x3a3f46),
                  [&](cairo_t* k) { roundRect(k, x + 6, y + h * 0.52, w - 12, h * 0.46, 22); });
            for (int i = 0; i < 5; ++i) {
                shape(cr, hex(0x8a939c),
                      [&](cairo_t* k) {
                          roundRect(k, x + w * 0.2 + i * w * 0.13, y + h * 0.58, w * 0.07, h * 0.34,
                                    5);
                      },
                      {2, 1, false});
            }
            line(cr, hex(0x2a2d33), 8, [&](cairo_t* k) {
                cairo_move_to(k, x + 6, y + h * 0.6);
                cairo_line_to(k, x - 6, y + h * 0.35);
                cairo_move_to(k, x + w - 6, y + h * 0.6);
                cairo_line_to(k, x + w + 6, y + h * 0.35);
            });
            break;
        }
        case 2: {  // Amazon: long hair and a tiara
            const Col hair = hex(0x3a2418);
            shape(cr, hair, [&](cairo_t* k) { roundRect(k, x - 24, y - 6, w + 48, h + 56, 50); });
            faceBase(cr, x, y, w, h, skin);
            hairCap(cr, x - 6, y - 10, w + 12, h * 0.6, hair);
            shape(cr, hex(0xf2c230),
                  [&](cairo_t* k) {
                      polygon(k, {x + w * 0.2, y + h * 0.12, cx, y - h * 0.12, x + w * 0.8,
                                  y + h * 0.12, cx, y + h * 0.04});
                  },
                  {3, 1});
            shape(cr, hex(0xe23b3b), [&](cairo_t* k) { ellipse(k, cx, y + h * 0.02, 7, 7); },
                  {2, 1});
            eyes(cr, cx, eyeY + 8, gap, er);
            line(cr, kInk, 3, [&](cairo_t* k) {
                cairo_move_to(k, cx - gap - er, eyeY - 2);
                cairo_line_to(k, cx - gap - er - 7, eyeY - 8);
                cairo_move_to(k, cx + gap + er, eyeY - 2);
                cairo_line_to(k, cx + gap + er + 7, eyeY - 8);
            });
            smile(cr, cx, y + h * 0.75, w * 0.22, 10);
            cheeks(cr, cx, y + h * 0.66, gap * 1.3, 12);
            break;
        }
        case 3: {  // Terminator: half a face of metal, a red eye
            faceBase(cr, x, y, w, h, skin, 0.35);
            cairo_save(cr);
            cairo_rectangle(cr, cx, y - 10, w, h + 20);
            cairo_clip(cr);
            shape(cr, hex(0xb9c1cc),
                  [&](cairo_t* k) { roundRect(k, x, y, w, h, std::min(w, h) * 0.35); },
                  {0, 4, true});
            cairo_restore(cr);
            line(cr, darker(skin, 0.6), 4, [&](cairo_t* k) {
                cairo_move_to(k, cx, y + h * 0.15);
                cairo_line_to(k, cx + 8, y + h * 0.4);
                cairo_line_to(k, cx - 4, y + h * 0.6);
                cairo_line_to(k, cx + 6, y + h * 0.95);
            });
            flat(cr, hex(0x16161a), [&](cairo_t* k) {
                roundRect(k, cx - gap - er * 1.6, eyeY - er, er * 3.2, er * 1.8, 6);
            });
            glowEyes(cr, cx + gap * 2, eyeY, 0, er * 0.8, hex(0xff2a2a));
            flat(cr, hex(0xff2a2a),
                 [&](cairo_t* k) { ellipse(k, cx + gap, eyeY, er * 0.5, er * 0.5); });
            hairCap(cr, x - 3, y - 6, w + 6, h * 0.42, hex(0x2a2420));
            frown(cr, cx, y + h * 0.8, w * 0.3);
            break;
        }
        case 4: {  // Cyclop: one big eye and a horn
            horn(cr, cx - 10, y + 6, cx, y - 38, 24, hex(0xf4efe6));
            faceBase(cr, x, y, w, h, skin, 0.5);
            eye(cr, cx, eyeY, er * 2.1, hex(0xd04a2a), 0);
            brows(cr, cx, eyeY - er * 2.4, 0, 60, 0, darker(skin, 0.5), 9);
            grin(cr, cx, y + h * 0.76, w * 0.5, 16);
            flat(cr, kWhite, [&](cairo_t* k) {
                polygon(k, {cx - 20, y + h * 0.77, cx - 12, y + h * 0.77, cx - 16, y + h * 0.9});
                polygon(k, {cx + 12, y + h * 0.77, cx + 20, y + h * 0.77, cx + 16, y + h * 0.9});
            });
            break;
        }
        case 5: {  // Ktulhu: octopus dome, face tentacles
            shape(cr, L.skin, [&](cairo_t* k) { ellipse(k, cx, y + h * 0.3, w * 0.55, h * 0.75); });
            for (int i = 0; i < 5; ++i) {
                const double tx = x + w * (0.15 + i * 0.175);
                shape(cr, darker(L.skin, 0.9),
                      [&](cairo_t* k) {
                          cairo_move_to(k, tx - 14, y + h * 0.6);
                          cairo_curve_to(k, tx - 12, y + h + 20, tx + (i - 2) * 10, y + h + 40,
                                         tx + (i % 2 ? 12 : -12), y + h + 60);
                          cairo_curve_to(k, tx + 2, y + h + 30, tx + 14, y + h + 10, tx + 14,
                                         y + h * 0.6);
                          cairo_close_path(k);
                      },
                      {4, 2, false});
            }
            glowEyes(cr, cx, eyeY, gap * 1.1, er * 0.9, hex(0xf6e23a));
            brows(cr, cx, eyeY - 18, gap * 1.1, 30, -5, darker(L.skin, 0.5), 7);
            for (int i = 0; i < 6; ++i) {
                flat(cr, L.accent, [&](cairo_t* k) {
                    ellipse(k, x + rng.range(0.2, 0.8) * w, y + rng.range(-0.3, 0.15) * h, 7, 5);
                });
            }
            break;
        }
        case 6: {  // Eagle: white head, hooked beak
            shape(cr, L.accent,
                  [&](cairo_t* k) { ellipse(k, cx, y + h * 0.5, w * 0.52, h * 0.56); });
            for (int i = 0; i < 3; ++i) {
                shape(cr, L.accent,
                      [&](cairo_t* k) {
                          polygon(k, {cx - 20 + i * 18, y + 4, cx - 6 + i * 18, y - 24,
                                      cx + 4 + i * 18, y + 6});
                      },
                      {3, 1, false});
            }
            shape(cr, hex(0xf5c542), [&](cairo_t* k) {
                cairo_move_to(k, cx - 28, y + h * 0.52);
                cairo_curve_to(k, cx, y + h * 0.38, cx + w * 0.55, y + h * 0.42, cx + w * 0.62,
                               y + h * 0.78);
                cairo_curve_to(k, cx + w * 0.5, y + h * 0.68, cx + w * 0.35, y + h * 0.75, cx + 20,
                               y + h * 0.82);
                cairo_curve_to(k, cx - 10, y + h * 0.8, cx - 28, y + h * 0.7, cx - 28,
                               y + h * 0.52);
                cairo_close_path(k);
            });
            eye(cr, cx - gap * 0.9, eyeY - 6, er * 0.9, hex(0xc77a1a), 0.25);
            brows(cr, cx - gap * 0.9, eyeY - 20, 0, 34, 6, kInk, 8);
            break;
        }
        case 7: {  // Paul Bunyan: beanie and a big beard
            const Col b = hex(0x3a2418);
            faceBase(cr, x, y, w, h, skin);
            beard(cr, cx, y + h * 0.5, w * 1.05, h * 0.5 + 55, b);
            moustache(cr, cx, y + h * 0.62, w * 0.55, darker(b, 0.9));
            eyes(cr, cx, eyeY, gap, er * 0.85);
            cheeks(cr, cx, y + h * 0.56, gap * 1.4, 12);
            nose(cr, cx, y + h * 0.56, 12, skin);
            shape(cr, L.shirt, [&](cairo_t* k) {
                cairo_move_to(k, x - 6, y + h * 0.3);
                cairo_curve_to(k, x - 4, y - h * 0.45, x + w + 4, y - h * 0.45, x + w + 6,
                               y + h * 0.3);
                cairo_close_path(k);
            });
            shape(cr, darker(L.shirt, 0.8),
                  [&](cairo_t* k) { roundRect(k, x - 8, y + h * 0.16, w + 16, h * 0.2, 10); });
            shape(cr, hex(0xf2e3c0), [&](cairo_t* k) { ellipse(k, cx, y - h * 0.28, 16, 14); });
            break;
        }
        case 8: {  // Robo: a screen face and an antenna
            line(cr, hex(0x56667a), 6, [&](cairo_t* k) {
                cairo_move_to(k, cx, y);
                cairo_line_to(k, cx, y - 40);
            });
            shape(cr, hex(0xf24a4a), [&](cairo_t* k) { ellipse(k, cx, y - 44, 10, 10); }, {3, 1});
            shape(cr, L.skin,
                  [&](cairo_t* k) {
                      roundRect(k, x - 10, y + 4, 16, h * 0.5, 6);
                      roundRect(k, x + w - 6, y + 4, 16, h * 0.5, 6);
                  },
                  {3, 1, false});
            shape(cr, L.shirt, [&](cairo_t* k) { roundRect(k, x, y, w, h, 18); });
            shape(cr, hex(0x1d2636),
                  [&](cairo_t* k) { roundRect(k, x + 14, y + 16, w - 28, h - 40, 12); },
                  {3, 1, false});
            glowEyes(cr, cx, eyeY - 2, gap, er * 0.75, hex(0x3fe0f5));
            line(cr, hex(0x3fe0f5), 5, [&](cairo_t* k) {
                cairo_move_to(k, cx - 22, y + h * 0.7);
                for (int i = 1; i <= 4; ++i) {
                    cairo_line_to(k, cx - 22 + i * 11, y + h * 0.7 + (i % 2 ? -6 : 0));
                }
            });
            break;
        }
        case 9: {  // Grapplor: a wrestler's mask
            faceBase(cr, x, y, w, h, L.shirt, 0.48);
            shape(cr, L.accent,
                  [&](cairo_t* k) {
                      for (int s : {-1, 1}) {
                          cairo_move_to(k, cx + s * 6, eyeY + er * 1.6);
                          cairo_curve_to(k, cx + s * w * 0.45, eyeY + er, cx + s * w * 0.5,
                                         eyeY - er * 2, cx + s * w * 0.2, eyeY - er * 3.2);
                          cairo_curve_to(k, cx + s * w * 0.3, eyeY - er, cx + s * w * 0.15, eyeY,
                                         cx + s * 6, eyeY + er * 1.6);
                          cairo_close_path(k);
                      }
                  },
                  {3, 1, false});
            eyes(cr, cx, eyeY, gap, er * 0.9);
            flat(cr, skin, [&](cairo_t* k) { ellipse(k, cx, y + h * 0.8, w * 0.2, h * 0.13); });
            grin(cr, cx, y + h * 0.76, w * 0.26, 10);
            line(cr, hex(0xf2f2f2), 3, [&](cairo_t* k) {
                cairo_move_to(k, cx, y + 4);
                cairo_line_to(k, cx, eyeY - er * 1.4);
            });
            break;
        }
        case 10: {  // Basic: friendly face, brown hair
            const Col hair = hex(0x6b3f22);
            faceBase(cr, x, y, w, h, skin);
            hairCap(cr, x - 4, y - 8, w + 8, h * 0.62, hair);
            shape(cr, hair,
                  [&](cairo_t* k) {
                      polygon(k, {cx - 10, y - 2, cx + 16, y - 22, cx + 10, y + 6});
                  },
                  {3, 1, false});
            eyes(cr, cx, eyeY + 6, gap, er);
            smile(cr, cx, y + h * 0.74, w * 0.3, 14);
            cheeks(cr, cx, y + h * 0.66, gap * 1.35, 12);
            break;
        }
        case 11: {  // Neanderthal: wild hair, heavy brow
            const Col hair = hex(0x5a3a1e);
            for (int i = 0; i < 9; ++i) {
                shape(cr, hair,
                      [&](cairo_t* k) {
                          ellipse(k, x + w * (0.05 + i * 0.112), y + 6 + (i % 2) * 8, 22, 20);
                      },
                      {3, 1, false});
            }
            faceBase(cr, x, y + 6, w, h - 6, skin, 0.4);
            shape(cr, darker(skin, 0.85),
                  [&](cairo_t* k) { roundRect(k, x + 8, eyeY - 22, w - 16, 18, 9); },
                  {3, 1, false});
            dotEyes(cr, cx, eyeY + 2, gap, er * 0.55);
            nose(cr, cx, y + h * 0.6, 16, skin);
            flat(cr, withAlpha(darker(skin, 0.6), 0.35),
                 [&](cairo_t* k) { ellipse(k, cx, y + h * 0.82, w * 0.35, h * 0.14); });
            grin(cr, cx, y + h * 0.74, w * 0.34, 12);
            flat(cr, hex(0x7a2530),
                 [&](cairo_t* k) { cairo_rectangle(k, cx - 4, y + h * 0.74, 8, 7); });
            break;
        }
        case 12: {  // Punk: pink mohawk
            for (int i = 0; i < 5; ++i) {
                shape(cr, hex(0xff4fb0),
                      [&](cairo_t* k) {
                          polygon(k, {cx - 14, y + 10 + i * 4, cx + (i - 2) * 14,
                                      y - 66 + std::abs(i - 2) * 12, cx + 14, y + 10 + i * 4});
                      },
                      {3, 1, false});
            }
            faceBase(cr, x, y, w, h, skin);
            flat(cr, withAlpha(hex(0x6a6a7a), 0.4),
                 [&](cairo_t* k) { roundRect(k, x + 4, y + 2, w - 8, h * 0.3, 30); });
            eyes(cr, cx, eyeY + 4, gap, er * 0.9);
            brows(cr, cx, eyeY - 14, gap, 28, -5, kInk);
            grin(cr, cx, y + h * 0.74, w * 0.34, 12);
            line(cr, hex(0xd8d8e0), 3,
                 [&](cairo_t* k) { cairo_arc(k, cx + 10, y + h * 0.62, 7, 0, 2 * kPi); });
            break;
        }
        case 13: {  // Zeus: white beard, laurel
            const Col w1 = hex(0xf4f4f6);
            shape(cr, w1, [&](cairo_t* k) { roundRect(k, x - 20, y - 10, w + 40, h * 0.9, 40); });
            faceBase(cr, x + 4, y, w - 8, h, skin);
            beard(cr, cx, y + h * 0.52, w * 1.1, h * 0.48 + 60, w1);
            moustache(cr, cx, y + h * 0.64, w * 0.55, w1, 8);
            eyes(cr, cx, eyeY + 2, gap, er * 0.8, hex(0x2a64c8));
            brows(cr, cx, eyeY - 15, gap, 32, -3, w1, 9);
            for (int i = 0; i < 7; ++i) {
                const double a = kPi * (1.05 + i * 0.15);
                shape(cr, hex(0xf3c43b),
                      [&](cairo_t* k) {
                          ellipse(k, cx + std::cos(a) * w * 0.55,
                                  y + h * 0.35 + std::sin(a) * h * 0.5, 12, 7);
                      },
                      {2, 1, false});
            }
            break;
        }
        case 14: {  // Pharaoh: nemes headdress
            shape(cr, hex(0x2a64c8), [&](cairo_t* k) {
                cairo_move_to(k, x - 30, y + h + 40);
                cairo_line_to(k, x - 24, y + h * 0.2);
                cairo_curve_to(k, x - 10, y - h * 0.3, x + w + 10, y - h * 0.3, x + w + 24,
                               y + h * 0.2);
                cairo_line_to(k, x + w + 30, y + h + 40);
                cairo_line_to(k, x + w - 10, y + h + 40);
                cairo_line_to(k, x + 10, y + h + 40);
                cairo_close_path(k);
            });
            cairo_save(cr);
            for (int i = 0; i < 7; ++i) {
                line(
                    cr, hex(0xf2c230), 8,
                    [&](cairo_t* k) {
                        cairo_move_to(k, x - 26, y + h * 0.1 + i * 22);
                        cairo_line_to(k, x + w + 26, y + h * 0.1 + i * 22);
                    },
                    false);
            }
            cairo_restore(cr);
            faceBase(cr, x + 8, y + 10, w - 16, h - 6, skin);
            eyes(cr, cx, eyeY + 8, gap * 0.9, er * 0.85);
            line(cr, kInk, 4, [&](cairo_t* k) {
                cairo_move_to(k, cx - gap - er, eyeY + 6);
                cairo_line_to(k, cx - gap - er - 14, eyeY + 10);
                cairo_move_to(k, cx + gap + er, eyeY + 6);
                cairo_line_to(k, cx + gap + er + 14, eyeY + 10);
            });
            shape(cr, hex(0xf2c230),
                  [&](cairo_t* k) { roundRect(k, cx - 8, y + h * 0.82, 16, 40, 6); }, {3, 1});
            smile(cr, cx, y + h * 0.74, w * 0.2, 6);
            shape(cr, hex(0xf2c230),
                  [&](cairo_t* k) {
                      polygon(k, {cx - 10, y + 6, cx, y - 30, cx + 10, y + 6});
                      ellipse(k, cx, y - 28, 9, 9);
                  },
                  {3, 1});
            break;
        }
        case 15: {  // Mongol: fur hat, long moustache
            faceBase(cr, x, y, w, h, skin);
            line(cr, kInk, 5, [&](cairo_t* k) {
                cairo_move_to(k, cx - gap - 12, eyeY + 4);
                cairo_line_to(k, cx - gap + 12, eyeY + 2);
                cairo_move_to(k, cx + gap - 12, eyeY + 2);
                cairo_line_to(k, cx + gap + 12, eyeY + 4);
            });
            line(cr, kInk, 6, [&](cairo_t* k) {
                cairo_move_to(k, cx, y + h * 0.66);
                cairo_curve_to(k, cx - 20, y + h * 0.64, cx - 30, y + h * 0.75, cx - 32, y + h + 8);
                cairo_move_to(k, cx, y + h * 0.66);
                cairo_curve_to(k, cx + 20, y + h * 0.64, cx + 30, y + h * 0.75, cx + 32, y + h + 8);
            });
            shape(cr, hex(0xc9302c), [&](cairo_t* k) {
                cairo_move_to(k, x + 6, y + h * 0.1);
                cairo_curve_to(k, x + 10, y - 50, x + w - 10, y - 50, x + w - 6, y + h * 0.1);
                cairo_close_path(k);
            });
            shape(cr, hex(0x8a6a46),
                  [&](cairo_t* k) { roundRect(k, x - 18, y + h * 0.02, w + 36, h * 0.3, 24); });
            for (int i = 0; i < 12; ++i) {
                line(cr, darker(hex(0x8a6a46), 0.7), 3, [&](cairo_t* k) {
                    cairo_move_to(k, x - 10 + i * (w + 20) / 11, y + h * 0.08);
                    cairo_rel_line_to(k, 3, 16);
                });
            }
            break;
        }
        case 16: {  // King Kong: gorilla
            shape(cr, L.shirt,
                  [&](cairo_t* k) { roundRect(k, x - 12, y - 6, w + 24, h + 12, 60); });
            shape(cr, L.skin,
                  [&](cairo_t* k) {
                      ellipse(k, cx - w * 0.2, eyeY + 2, w * 0.22, h * 0.2);
                      ellipse(k, cx + w * 0.2, eyeY + 2, w * 0.22, h * 0.2);
                      ellipse(k, cx, y + h * 0.72, w * 0.36, h * 0.26);
                  },
                  {4, 2, false});
            shape(cr, darker(L.shirt, 0.8),
                  [&](cairo_t* k) { roundRect(k, x + 6, eyeY - 24, w - 12, 16, 8); },
                  {3, 1, false});
            dotEyes(cr, cx, eyeY + 2, gap, er * 0.55, hex(0x6a3a1a));
            flat(cr, kInk, [&](cairo_t* k) {
                ellipse(k, cx - 10, y + h * 0.62, 7, 5);
                ellipse(k, cx + 10, y + h * 0.62, 7, 5);
            });
            frown(cr, cx, y + h * 0.82, w * 0.3, 6);
            break;
        }
        case 17: {  // Frankenstein: flat top, bolts, stitches
            for (int s : {-1, 1}) {
                shape(cr, hex(0x9aa0aa),
                      [&](cairo_t* k) {
                          roundRect(k, s < 0 ? x - 28 : x + w - 2, y + h * 0.6, 30, 18, 5);
                      },
                      {3, 1});
            }
            shape(cr, skin, [&](cairo_t* k) { roundRect(k, x, y, w, h, 18); });
            shape(cr, hex(0x1d1d22),
                  [&](cairo_t* k) {
                      polygon(k,
                              {x - 4, y - 8, x + w + 4, y - 8, x + w + 4, y + h * 0.25, x + w * 0.8,
                               y + h * 0.18, x + w * 0.65, y + h * 0.28, x + w * 0.45, y + h * 0.18,
                               x + w * 0.25, y + h * 0.28, x - 4, y + h * 0.22});
                  },
                  {3, 1, false});
            line(cr, kInk, 3, [&](cairo_t* k) {
                cairo_move_to(k, x + w * 0.55, y + h * 0.3);
                cairo_line_to(k, x + w * 0.85, y + h * 0.36);
                for (int i = 0; i < 4; ++i) {
                    cairo_move_to(k, x + w * (0.58 + i * 0.08), y + h * 0.27);
                    cairo_line_to(k, x + w * (0.57 + i * 0.08), y + h * 0.39);
                }
            });
            shape(cr, darker(skin, 0.85),
                  [&](cairo_t* k) { roundRect(k, x + 10, eyeY - 18, w - 20, 14, 7); },
                  {3, 1, false});
            dotEyes(cr, cx, eyeY + 4, gap, er * 0.55);
            line(cr, kInk, 5, [&](cairo_t* k) {
                cairo_move_to(k, cx - 24, y + h * 0.78);
                cairo_line_to(k, cx + 24, y + h * 0.78);
            });
            break;
        }
        case 18: {  // Cheerleader: blonde ponytail, bow
            const Col hair = hex(0xf4cf5a);
            shape(cr, hair, [&](cairo_t* k) {
                cairo_move_to(k, x + w - 10, y + h * 0.2);
                cairo_curve_to(k, x + w + 50, y, x + w + 50, y + h * 0.8, x + w + 20, y + h * 1.0);
                cairo_curve_to(k, x + w + 24, y + h * 0.6, x + w + 10, y + h * 0.4, x + w - 10,
                               y + h * 0.4);
                cairo_close_path(k);
            });
            faceBase(cr, x, y, w, h, skin);
            hairCap(cr, x - 6, y - 8, w + 12, h * 0.6, hair);
            shape(cr, hex(0xe8364f),
                  [&](cairo_t* k) {
                      polygon(k, {x + w - 4, y + h * 0.12, x + w + 24, y - 10, x + w + 24, y + 30});
                      polygon(k, {x + w - 4, y + h * 0.12, x + w - 30, y - 16, x + w - 26, y + 26});
                  },
                  {3, 1});
            eyes(cr, cx, eyeY + 8, gap, er * 1.05, hex(0x2a9d55));
            smile(cr, cx, y + h * 0.76, w * 0.28, 14);
            cheeks(cr, cx, y + h * 0.68, gap * 1.35, 13);
            break;
        }
        case 19: {  // Minotaur: bull head, horns, nose ring
            horn(cr, x + 10, y + h * 0.2, x - 64, y - 40, 30, hex(0xf2e6c8));
            horn(cr, x + w - 10, y + h * 0.2, x + w + 64, y - 40, 30, hex(0xf2e6c8));
            shape(cr, skin, [&](cairo_t* k) { roundRect(k, x, y, w, h, 50); });
            shape(cr, darker(skin, 0.75),
                  [&](cairo_t* k) {
                      polygon(k, {cx - 24, y, cx, y + 30, cx + 24, y});
                  },
                  {3, 1, false});
            shape(cr, hex(0xc99a7a),
                  [&](cairo_t* k) { ellipse(k, cx, y + h * 0.76, w * 0.36, h * 0.24); });
            flat(cr, kInk, [&](cairo_t* k) {
                ellipse(k, cx - 16, y + h * 0.74, 7, 9);
                ellipse(k, cx + 16, y + h * 0.74, 7, 9);
            });
            line(cr, hex(0xf2c230), 6,
                 [&](cairo_t* k) { cairo_arc(k, cx, y + h * 0.86, 14, 0, kPi); });
            eyes(cr, cx, eyeY - 6, gap * 1.2, er * 0.8, hex(0xb02020));
            brows(cr, cx, eyeY - 20, gap * 1.2, 28, -5, kInk);
            break;
        }
        case 20: {  // Vricul: horned helmet, braided beard
            const Col beardC = hex(0xd8dbe0);
            faceBase(cr, x, y, w, h, skin);
            beard(cr, cx, y + h * 0.55, w * 0.95, h * 0.45 + 50, beardC);
            shape(cr, hex(0x8a6a46), [&](cairo_t* k) { ellipse(k, cx, y + h + 36, 10, 10); },
                  {3, 1});
            glowEyes(cr, cx, eyeY + 4, gap, er * 0.7, hex(0x9ff0ff));
            horn(cr, x + 10, y + h * 0.12, x - 44, y - 46, 24, hex(0xf2e6c8));
            horn(cr, x + w - 10, y + h * 0.12, x + w + 44, y - 46, 24, hex(0xf2e6c8));
            shape(cr, hex(0x8a939c), [&](cairo_t* k) {
                cairo_move_to(k, x - 6, y + h * 0.3);
                cairo_curve_to(k, x - 4, y - h * 0.4, x + w + 4, y - h * 0.4, x + w + 6,
                               y + h * 0.3);
                cairo_close_path(k);
            });
            shape(cr, hex(0x8a939c),
                  [&](cairo_t* k) { roundRect(k, cx - 7, y + h * 0.2, 14, h * 0.38, 5); }, {3, 1});
            break;
        }
        case 21: {  // Zephyr: cloud hair, puffed cheeks
            for (int i = 0; i < 7; ++i) {
                const double a = kPi * (1.0 + i / 6.0);
                shape(cr, kWhite,
                      [&](cairo_t* k) {
                          ellipse(k, cx + std::cos(a) * w * 0.55,
                                  y + h * 0.4 + std::sin(a) * h * 0.62, 26, 24);
                      },
                      {3, 2, false});
            }
            faceBase(cr, x, y, w, h, skin, 0.5);
            flat(cr, withAlpha(kWhite, 0.6), [&](cairo_t* k) {
                ellipse(k, cx - gap * 1.5, y + h * 0.68, 20, 16);
                ellipse(k, cx + gap * 1.5, y + h * 0.68, 20, 16);
            });
            dotEyes(cr, cx, eyeY, gap, er * 0.5, hex(0x1d4a7a));
            shape(cr, hex(0x4a7aa8), [&](cairo_t* k) { ellipse(k, cx, y + h * 0.74, 9, 10); },
                  {3, 1, false});
            line(cr, kWhite, 5, [&](cairo_t* k) {
                cairo_move_to(k, cx + 14, y + h * 0.74);
                cairo_curve_to(k, cx + 40, y + h * 0.7, cx + 50, y + h * 0.85, cx + 70,
                               y + h * 0.75);
            });
            break;
        }
        case 22: {  // Amfibia: fish head, crest, side eyes
            shape(cr, L.accent,
                  [&](cairo_t* k) {
                      polygon(k, {cx - 40, y + 10, cx - 20, y - 40, cx, y - 10, cx + 20, y - 44,
                                  cx + 40, y + 10});
                  },
                  {3, 1});
            shape(cr, skin, [&](cairo_t* k) { ellipse(k, cx, y + h * 0.5, w * 0.52, h * 0.55); });
            eye(cr, x + 6, eyeY - 6, er * 1.3, kInk, -0.2);
            eye(cr, x + w - 6, eyeY - 6, er * 1.3, kInk, 0.2);
            line(cr, darker(skin, 0.55), 5, [&](cairo_t* k) {
                cairo_move_to(k, cx - w * 0.3, y + h * 0.72);
                cairo_curve_to(k, cx - w * 0.1, y + h * 0.84, cx + w * 0.1, y + h * 0.84,
                               cx + w * 0.3, y + h * 0.72);
            });
            for (int i = 0; i < 3; ++i) {
                line(cr, darker(skin, 0.65), 3, [&](cairo_t* k) {
                    cairo_arc(k, x + w - 4, y + h * 0.5 + i * 10, 12, 0.6 * kPi, 1.0 * kPi);
                });
            }
            break;
        }
        case 23: {  // Blade: flat top, dark glasses, goatee
            faceBase(cr, x, y, w, h, skin, 0.35);
            shape(cr, kInk, [&](cairo_t* k) { roundRect(k, x + 2, y - 10, w - 4, h * 0.28, 8); },
                  {3, 1, false});
            shape(cr, hex(0x16161a),
                  [&](cairo_t* k) {
                      roundRect(k, cx - gap - er * 1.7, eyeY - er, er * 3.4, er * 1.7, 6);
                      roundRect(k, cx + gap - er * 1.7, eyeY - er, er * 3.4, er * 1.7, 6);
                      cairo_rectangle(k, cx - gap, eyeY - er * 0.6, gap * 2, 5);
                  },
                  {2, 1, true, 0.7});
            line(cr, kInk, 7, [&](cairo_t* k) {
                cairo_move_to(k, cx - 20, y + h * 0.72);
                cairo_line_to(k, cx + 20, y + h * 0.72);
                cairo_move_to(k, cx, y + h * 0.82);
                cairo_line_to(k, cx, y + h * 0.96);
            });
            break;
        }
        case 24: {  // Dovahkiin: iron helmet with curved horns
            horn(cr, x + 12, y + h * 0.25, x - 42, y - 20, 26, hex(0xd8cdb0));
            horn(cr, x + w - 12, y + h * 0.25, x + w + 42, y - 20, 26, hex(0xd8cdb0));
            faceBase(cr, x, y, w, h, skin);
            beard(cr, cx, y + h * 0.6, w * 0.8, h * 0.4 + 34, hex(0x8a5a2e));
            eyes(cr, cx, eyeY + 8, gap, er * 0.8, hex(0x2a64c8));
            shape(cr, hex(0x8a8f96), [&](cairo_t* k) {
                cairo_move_to(k, x - 8, y + h * 0.5);
                cairo_curve_to(k, x - 8, y - h * 0.35, x + w + 8, y - h * 0.35, x + w + 8,
                               y + h * 0.5);
                cairo_line_to(k, x + w - 8, y + h * 0.5);
                cairo_line_to(k, x + w - 8, y + h * 0.3);
                cairo_line_to(k, cx + 8, y + h * 0.3);
                cairo_line_to(k, cx + 8, y + h * 0.62);
                cairo_line_to(k, cx - 8, y + h * 0.62);
                cairo_line_to(k, cx - 8, y + h * 0.3);
                cairo_line_to(k, x + 8, y + h * 0.3);
                cairo_line_to(k, x + 8, y + h * 0.5);
                cairo_close_path(k);
            });
            break;
        }
        case 25: {  // Khal Drogo: long hair, braid, beard
            const Col hair = hex(0x1d1a18);
            shape(cr, hair, [&](cairo_t* k) { roundRect(k, x - 22, y - 8, w + 44, h + 40, 40); });
            shape(cr, hair,
                  [&](cairo_t* k) {
                      for (int i = 0; i < 4; ++i) {
                          ellipse(k, x - 14, y + h + 10 + i * 14, 10, 9);
                      }
                  },
                  {3, 1, false});
            faceBase(cr, x, y, w, h, skin);
            hairCap(cr, x - 6, y - 8, w + 12, h * 0.42, hair);
            beard(cr, cx, y + h * 0.62, w * 0.75, h * 0.38 + 20, hair);
            eyes(cr, cx, eyeY + 6, gap, er * 0.8);
            brows(cr, cx, eyeY - 10, gap, 30, -4, hair, 8);
            line(cr, hex(0xc9a04a), 4,
                 [&](cairo_t* k) { cairo_arc(k, x - 14, y + h + 60, 8, 0, 2 * kPi); });
            break;
        }
        case 26: {  // Shark: pointed snout, toothy grin
            shape(cr, skin, [&](cairo_t* k) {
                cairo_move_to(k, x, y + h);
                cairo_curve_to(k, x - 10, y + h * 0.2, cx - 10, y - 48, cx, y - 48);
                cairo_curve_to(k, cx + 10, y - 48, x + w + 10, y + h * 0.2, x + w, y + h);
                cairo_close_path(k);
            });
            shape(cr, L.accent,
                  [&](cairo_t* k) { ellipse(k, cx, y + h * 0.86, w * 0.45, h * 0.26); },
                  {4, 2, false});
            grin(cr, cx, y + h * 0.68, w * 0.62, 20);
            flat(cr, kWhite, [&](cairo_t* k) {
                for (int i = 0; i < 6; ++i) {
                    const double tx = cx - w * 0.26 + i * w * 0.104;
                    polygon(k, {tx - 7, y + h * 0.69, tx + 7, y + h * 0.69, tx, y + h * 0.69 + 14});
                }
            });
            dotEyes(cr, cx, eyeY - 4, gap * 1.3, er * 0.5);
            brows(cr, cx, eyeY - 18, gap * 1.3, 24, -5, darker(skin, 0.5), 6);
            break;
        }
        case 27: {  // Gandalf: pointed hat and a long beard
            const Col grey = hex(0xdcdde0);
            faceBase(cr, x, y, w, h, skin);
            beard(cr, cx, y + h * 0.5, w * 1.05, h * 0.5 + 80, grey);
            moustache(cr, cx, y + h * 0.64, w * 0.6, grey, 10);
            eyes(cr, cx, eyeY + 10, gap, er * 0.75, hex(0x2a64c8));
            brows(cr, cx, eyeY - 6, gap, 38, -6, grey, 10);
            nose(cr, cx, y + h * 0.56, 12, skin);
            shape(cr, L.shirt, [&](cairo_t* k) {
                cairo_move_to(k, x - 40, y + h * 0.22);
                cairo_curve_to(k, x - 10, y + h * 0.06, x + w + 10, y + h * 0.06, x + w + 40,
                               y + h * 0.22);
                cairo_curve_to(k, x + w, y + h * 0.32, x, y + h * 0.32, x - 40, y + h * 0.22);
                cairo_close_path(k);
            });
            shape(cr, L.shirt, [&](cairo_t* k) {
                cairo_move_to(k, x + 8, y + h * 0.18);
                cairo_curve_to(k, x + w * 0.3, y - 40, cx + 10, y - 80, cx + w * 0.5, y - 118);
                cairo_curve_to(k, cx + 20, y - 70, x + w, y - 30, x + w - 8, y + h * 0.18);
                cairo_close_path(k);
            });
            break;
        }
        case 28: {  // Chewbacca: furry face
            shape(cr, L.shirt,
                  [&](cairo_t* k) { roundRect(k, x - 14, y - 14, w + 28, h + 20, 50); });
            for (int i = 0; i < 30; ++i) {
                const double a = rng.range(0, 2 * kPi);
                line(cr, darker(L.shirt, 0.7), 4, [&](cairo_t* k) {
                    cairo_move_to(k, cx + std::cos(a) * w * 0.5,
                                  y + h * 0.5 + std::sin(a) * h * 0.5);
                    cairo_rel_line_to(k, std::cos(a) * 10, std::sin(a) * 10);
                });
            }
            shape(cr, L.accent, [&](cairo_t* k) { ellipse(k, cx, y + h * 0.62, w * 0.3, h * 0.3); },
                  {3, 2, false});
            eyes(cr, cx, eyeY, gap, er * 0.7, hex(0x2a64c8));
            flat(cr, kInk, [&](cairo_t* k) { ellipse(k, cx, y + h * 0.58, 12, 8); });
            grin(cr, cx, y + h * 0.72, w * 0.3, 12);
            break;
        }
        case 29: {  // Claymore: tam with a pompom, ginger beard
            const Col ginger = hex(0xd86a24);
            faceBase(cr, x, y, w, h, skin);
            beard(cr, cx, y + h * 0.55, w * 1.0, h * 0.45 + 46, ginger);
            moustache(cr, cx, y + h * 0.64, w * 0.5, darker(ginger, 0.9));
            eyes(cr, cx, eyeY + 6, gap, er * 0.8, hex(0x2a64c8));
            brows(cr, cx, eyeY - 10, gap, 30, -3, ginger, 8);
            flat(cr, withAlpha(hex(0x2a64c8), 0.6),
                 [&](cairo_t* k) { cairo_rectangle(k, x + 4, eyeY - 4, w - 8, 8); });
            shape(cr, hex(0x1d3b6a),
                  [&](cairo_t* k) { ellipse(k, cx, y + h * 0.06, w * 0.62, h * 0.22); });
            shape(cr, hex(0xd23b2f),
                  [&](cairo_t* k) { roundRect(k, x - 6, y + h * 0.12, w + 12, 16, 8); },
                  {3, 1, false});
            shape(cr, hex(0xd23b2f), [&](cairo_t* k) { ellipse(k, cx, y - h * 0.2, 16, 16); },
                  {3, 1});
            break;
        }
        case 30: {  // Stone golem: a boulder with glowing eyes
            shape(cr, L.shirt, [&](cairo_t* k) {
                polygon(k, {x + 10, y + h * 0.1, x + w * 0.4, y - 8, x + w * 0.85, y + 4, x + w + 6,
                            y + h * 0.45, x + w - 6, y + h, x + w * 0.3, y + h + 4, x - 6,
                            y + h * 0.6});
            });
            line(cr, darker(L.shirt, 0.6), 4, [&](cairo_t* k) {
                cairo_move_to(k, x + w * 0.6, y);
                cairo_line_to(k, x + w * 0.5, y + h * 0.25);
                cairo_line_to(k, x + w * 0.62, y + h * 0.3);
            });
            flat(cr, hex(0x5a9a4a), [&](cairo_t* k) { ellipse(k, x + w * 0.3, y + 6, 22, 8); });
            shape(cr, darker(L.shirt, 0.8),
                  [&](cairo_t* k) { roundRect(k, x + 12, eyeY - 20, w - 24, 16, 6); },
                  {3, 1, false});
            glowEyes(cr, cx, eyeY + 4, gap, er * 0.75, L.accent);
            line(cr, darker(L.shirt, 0.5), 6, [&](cairo_t* k) {
                cairo_move_to(k, cx - 22, y + h * 0.78);
                cairo_line_to(k, cx + 22, y + h * 0.76);
            });
            break;
        }
        case 31: {  // Hoplite: Corinthian helmet, red crest
            shape(cr, hex(0xc0282e), [&](cairo_t* k) {
                cairo_move_to(k, x - 10, y + h * 0.2);
                cairo_curve_to(k, x, y - 90, x + w, y - 90, x + w + 20, y + h * 0.25);
                cairo_curve_to(k, x + w * 0.7, y - 30, x + w * 0.3, y - 30, x - 10, y + h * 0.2);
                cairo_close_path(k);
            });
            for (int i = 0; i < 10; ++i) {
                line(cr, darker(hex(0xc0282e), 0.7), 3, [&](cairo_t* k) {
                    const double a = kPi * (1.1 + i * 0.08);
                    cairo_move_to(k, cx + std::cos(a) * w * 0.3, y + std::sin(a) * 40);
                    cairo_line_to(k, cx + std::cos(a) * w * 0.55, y + std::sin(a) * 72);
                });
            }
            faceBase(cr, x + 8, y + 8, w - 16, h - 8, skin);
            eyes(cr, cx, eyeY + 4, gap, er * 0.8);
            shape(cr, L.shirt, [&](cairo_t* k) {
                cairo_move_to(k, x - 4, y + h);
                cairo_line_to(k, x - 4, y + h * 0.3);
                cairo_curve_to(k, x, y - h * 0.2, x + w, y - h * 0.2, x + w + 4, y + h * 0.3);
                cairo_line_to(k, x + w + 4, y + h);
                cairo_line_to(k, cx + 26, y + h);
                cairo_line_to(k, cx + 18, y + h * 0.56);
                cairo_line_to(k, cx + gap + er * 1.8, eyeY + er * 1.2);
                cairo_line_to(k, cx + gap + er * 1.8, eyeY - er * 1.4);
                cairo_line_to(k, cx - gap - er * 1.8, eyeY - er * 1.4);
                cairo_line_to(k, cx - gap - er * 1.8, eyeY + er * 1.2);
                cairo_line_to(k, cx - 18, y + h * 0.56);
                cairo_line_to(k, cx - 26, y + h);
                cairo_close_path(k);
            });
            break;
        }
        case 32: {  // Groot: bark face with sprouts
            for (int s : {-1, 1}) {
                line(cr, L.shirt, 8, [&](cairo_t* k) {
                    cairo_move_to(k, cx + s * 20, y + 6);
                    cairo_line_to(k, cx + s * 34, y - 34);
                });
                shape(cr, L.accent, [&](cairo_t* k) { ellipse(k, cx + s * 40, y - 38, 16, 10); },
                      {3, 1});
            }
            shape(cr, L.shirt, [&](cairo_t* k) { roundRect(k, x + 4, y, w - 8, h + 4, 36); });
            for (int i = 0; i < 5; ++i) {
                line(cr, darker(L.shirt, 0.65), 4, [&](cairo_t* k) {
                    const double lx = x + w * (0.15 + i * 0.17);
                    cairo_move_to(k, lx, y + 4);
                    cairo_curve_to(k, lx + 6, y + h * 0.2, lx - 6, y + h * 0.3, lx, y + h * 0.35);
                });
            }
            eyes(cr, cx, eyeY + 4, gap, er * 0.85, hex(0x5a3a1e));
            smile(cr, cx, y + h * 0.76, w * 0.24, 10);
            break;
        }
        case 33: {  // Skeleton: skull
            shape(cr, L.skin, [&](cairo_t* k) {
                cairo_move_to(k, x + w * 0.2, y + h);
                cairo_line_to(k, x + w * 0.15, y + h * 0.75);
                cairo_curve_to(k, x - 10, y + h * 0.6, x - 6, y - 6, cx, y - 6);
                cairo_curve_to(k, x + w + 6, y - 6, x + w + 10, y + h * 0.6, x + w * 0.85,
                               y + h * 0.75);
                cairo_line_to(k, x + w * 0.8, y + h);
                cairo_close_path(k);
            });
            flat(cr, L.shirt, [&](cairo_t* k) {
                ellipse(k, cx - gap * 1.05, eyeY + 2, er * 1.4, er * 1.5);
                ellipse(k, cx + gap * 1.05, eyeY + 2, er * 1.4, er * 1.5);
            });
            flat(cr, hex(0x8affc0), [&](cairo_t* k) {
                ellipse(k, cx - gap * 1.05, eyeY + 4, er * 0.4, er * 0.4);
                ellipse(k, cx + gap * 1.05, eyeY + 4, er * 0.4, er * 0.4);
            });
            flat(cr, L.shirt, [&](cairo_t* k) {
                polygon(k, {cx - 8, y + h * 0.66, cx + 8, y + h * 0.66, cx, y + h * 0.56});
            });
            line(cr, L.shirt, 3, [&](cairo_t* k) {
                cairo_move_to(k, x + w * 0.25, y + h * 0.84);
                cairo_line_to(k, x + w * 0.75, y + h * 0.84);
                for (int i = 0; i < 6; ++i) {
                    cairo_move_to(k, x + w * (0.28 + i * 0.09), y + h * 0.76);
                    cairo_line_to(k, x + w * (0.28 + i * 0.09), y + h * 0.94);
                }
            });
            break;
        }
        case 34: {  // Knight: great helm with a visor and a blue plume
            shape(cr, L.accent, [&](cairo_t* k) {
                cairo_move_to(k, cx - 10, y + 8);
                cairo_curve_to(k, cx - 60, y - 40, cx - 10, y - 70, cx + 30, y - 66);
                cairo_curve_to(k, cx + 10, y - 40, cx + 30, y - 10, cx + 12, y + 8);
                cairo_close_path(k);
            });
            shape(cr, L.shirt, [&](cairo_t* k) { roundRect(k, x, y, w, h, 40); });
            flat(cr, hex(0x1d2230),
                 [&](cairo_t* k) { roundRect(k, x + 14, eyeY - 8, w - 28, 14, 6); });
            line(cr, darker(L.shirt, 0.6), 4, [&](cairo_t* k) {
                cairo_move_to(k, cx, y + 6);
                cairo_line_to(k, cx, y + h - 6);
            });
            for (int i = 0; i < 4; ++i) {
                flat(cr, hex(0x1d2230), [&](cairo_t* k) {
                    ellipse(k, cx + 14 + (i % 2) * 14, y + h * (0.66 + (i / 2) * 0.12), 4, 4);
                });
            }
            break;
        }
        case 35: {  // Popeye: sailor cap, squint, pipe
            faceBase(cr, x, y, w, h, skin);
            shape(cr, kWhite,
                  [&](cairo_t* k) { roundRect(k, x + 4, y - 22, w - 8, h * 0.34, 14); });
            shape(cr, hex(0x1f4a8c), [&](cairo_t* k) { roundRect(k, x, y + h * 0.04, w, 14, 7); },
                  {3, 1, false});
            eye(cr, cx - gap, eyeY + 6, er * 0.85);
            line(cr, kInk, 5, [&](cairo_t* k) {
                cairo_move_to(k, cx + gap - 12, eyeY + 6);
                cairo_line_to(k, cx + gap + 12, eyeY + 4);
            });
            nose(cr, cx, y + h * 0.58, 13, skin);
            shape(cr, darker(skin, 0.92),
                  [&](cairo_t* k) { ellipse(k, cx + 6, y + h * 0.92, w * 0.3, h * 0.14); },
                  {3, 1, false});
            line(cr, hex(0x8a3b2e), 5, [&](cairo_t* k) {
                cairo_move_to(k, cx - 10, y + h * 0.76);
                cairo_line_to(k, cx + 22, y + h * 0.74);
            });
            line(cr, hex(0x6b3f22), 8, [&](cairo_t* k) {
                cairo_move_to(k, cx + 20, y + h * 0.75);
                cairo_line_to(k, x + w + 26, y + h * 0.7);
            });
            shape(cr, hex(0x6b3f22),
                  [&](cairo_t* k) { roundRect(k, x + w + 18, y + h * 0.46, 24, 34, 6); }, {3, 1});
            break;
        }
        case 36: {  // Hodor: shaggy hair and beard
            const Col hair = hex(0x6b4a2a);
            shape(cr, hair, [&](cairo_t* k) { roundRect(k, x - 26, y - 20, w + 52, h + 30, 50); });
            faceBase(cr, x, y + 10, w, h - 10, skin);
            beard(cr, cx, y + h * 0.55, w * 1.05, h * 0.45 + 44, hair);
            for (int i = 0; i < 8; ++i) {
                shape(cr, hair,
                      [&](cairo_t* k) { ellipse(k, x + w * (0.02 + i * 0.137), y + 6, 20, 22); },
                      {3, 1, false});
            }
            eyes(cr, cx, eyeY + 10, gap, er * 0.8, hex(0x6a4a2a));
            flat(cr, hex(0x7a2530), [&](cairo_t* k) { ellipse(k, cx, y + h * 0.76, 14, 10); });
            break;
        }
        case 37: {  // Colossal: skinless titan, bared teeth
            shape(cr, skin, [&](cairo_t* k) { roundRect(k, x, y, w, h + 4, 34); });
            for (int i = 0; i < 6; ++i) {
                line(cr, lighter(skin, 0.25), 3, [&](cairo_t* k) {
                    const double lx = x + w * (0.12 + i * 0.15);
                    cairo_move_to(k, lx, y + 8);
                    cairo_curve_to(k, lx + 6, y + h * 0.3, lx - 6, y + h * 0.5, lx, y + h * 0.6);
                });
            }
            shape(cr, kWhite,
                  [&](cairo_t* k) {
                      roundRect(k, x + w * 0.12, y + h * 0.62, w * 0.76, h * 0.3, 10);
                  },
                  {3, 1, false});
            line(cr, darker(skin, 0.6), 3, [&](cairo_t* k) {
                cairo_move_to(k, x + w * 0.12, y + h * 0.77);
                cairo_line_to(k, x + w * 0.88, y + h * 0.77);
                for (int i = 1; i < 8; ++i) {
                    cairo_move_to(k, x + w * (0.12 + i * 0.095), y + h * 0.62);
                    cairo_line_to(k, x + w * (0.12 + i * 0.095), y + h * 0.92);
                }
            });
            eyes(cr, cx, eyeY - 6, gap, er * 0.8, hex(0x2a2a2a));
            brows(cr, cx, eyeY - 22, gap, 32, -6, darker(skin, 0.5), 8);
            for (int i = 0; i < 3; ++i) {
                flat(cr, withAlpha(kWhite, 0.7), [&](cairo_t* k) {
                    ellipse(k, x + w * (0.2 + i * 0.3), y - 14 - (i % 2) * 10, 18, 12);
                });
            }
            break;
        }
        case 38: {  // Witcher: white hair, cat eyes, a scar
            const Col hair = hex(0xeeeef2);
            shape(cr, hair, [&](cairo_t* k) { roundRect(k, x - 18, y - 8, w + 36, h + 30, 40); });
            faceBase(cr, x, y, w, h, skin);
            hairCap(cr, x - 6, y - 10, w + 12, h * 0.42, hair);
            eye(cr, cx - gap, eyeY + 6, er * 0.85, hex(0xf2b81a), 0.1);
            eye(cr, cx + gap, eyeY + 6, er * 0.85, hex(0xf2b81a), -0.1);
            line(cr, kInk, 3, [&](cairo_t* k) {
                cairo_move_to(k, cx - gap, eyeY - 2);
                cairo_line_to(k, cx - gap, eyeY + 14);
                cairo_move_to(k, cx + gap, eyeY - 2);
                cairo_line_to(k, cx + gap, eyeY + 14);
            });
            line(cr, hex(0xb05a50), 4, [&](cairo_t* k) {
                cairo_move_to(k, cx - gap - 10, eyeY - 20);
                cairo_line_to(k, cx - gap + 4, eyeY + 30);
            });
            flat(cr, withAlpha(hex(0x7a6a5a), 0.3),
                 [&](cairo_t* k) { ellipse(k, cx, y + h * 0.84, w * 0.34, h * 0.14); });
            frown(cr, cx, y + h * 0.78, w * 0.22, 4);
            break;
        }
        case 39: {  // Fairy: pink bun with a flower, sparkly eyes
            const Col hair = hex(0xff8fd0);
            shape(cr, hair, [&](cairo_t* k) { ellipse(k, cx, y - 16, 32, 28); });
            faceBase(cr, x, y, w, h, skin);
            hairCap(cr, x - 6, y - 8, w + 12, h * 0.56, hair);
            shape(cr, hex(0xfff07a), [&](cairo_t* k) { star(k, x + w * 0.8, y + 8, 16, 8, 5); },
                  {3, 1});
            eyes(cr, cx, eyeY + 8, gap, er * 1.1, hex(0x8a3fd6));
            smile(cr, cx, y + h * 0.76, w * 0.22, 10);
            cheeks(cr, cx, y + h * 0.68, gap * 1.35, 13);
            break;
        }
        case 40: {  // Glamrocker: big hair, a star round one eye
            for (int i = 0; i < 9; ++i) {
                const double a = kPi * (0.9 + i * 0.15);
                shape(cr, i % 2 ? hex(0xf6d23a) : hex(0xb13fd6),
                      [&](cairo_t* k) {
                          ellipse(k, cx + std::cos(a) * w * 0.62,
                                  y + h * 0.45 + std::sin(a) * h * 0.75, 34, 30);
                      },
                      {3, 2, false});
            }
            faceBase(cr, x, y, w, h, skin);
            shape(cr, hex(0x3fa9f5),
                  [&](cairo_t* k) { star(k, cx + gap, eyeY + 6, er * 2.6, er * 1.2, 5); },
                  {3, 1, false});
            eyes(cr, cx, eyeY + 6, gap, er * 0.85);
            shape(cr, hex(0xe8364f), [&](cairo_t* k) { ellipse(k, cx, y + h * 0.78, 18, 9); },
                  {3, 1});
            break;
        }
        default:
            break;
    }
    return hb.pic;
}

// ---------------------------------------------------------------------------------------------
// 7. Accessories
// ---------------------------------------------------------------------------------------------
void blade(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Col metal,
           Col hilt) {
    const double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
    cairo_save(cr);
    cairo_translate(cr, x0, y0);
    cairo_rotate(cr, std::atan2(dy, dx));
    shape(cr, metal,
          [&](cairo_t* k) {
              polygon(k, {len * 0.28, -width / 2, len * 0.92, -width / 2, len, 0, len * 0.92,
                          width / 2, len * 0.28, width / 2});
          },
          {4, 2});
    shape(cr, hex(0xf2c230),
          [&](cairo_t* k) { roundRect(k, len * 0.24, -width * 1.2, 12, width * 2.4, 5); }, {3, 1});
    shape(cr, hilt, [&](cairo_t* k) { roundRect(k, 0, -width * 0.4, len * 0.25, width * 0.8, 5); },
          {3, 1, false});
    cairo_restore(cr);
}

void stick(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Col c) {
    line(cr, darker(c, 0.45), width + 8, [&](cairo_t* k) {
        cairo_move_to(k, x0, y0);
        cairo_line_to(k, x1, y1);
    });
    line(cr, c, width, [&](cairo_t* k) {
        cairo_move_to(k, x0, y0);
        cairo_line_to(k, x1, y1);
    });
}

void wing(cairo_t* cr, double rootX, double rootY, double dir, double span, double height, Col c,
          bool bat) {
    shape(cr, c, [&](cairo_t* k) {
        cairo_move_to(k, rootX, rootY);
        cairo_curve_to(k, rootX + dir * span * 0.4, rootY - height * 0.7, rootX + dir * span * 0.8,
                       rootY - height * 0.6, rootX + dir * span, rootY - height * 0.45);
        if (bat) {
            for (int i = 0; i < 3; ++i) {
                const double t = 1.0 - i * 0.28;
                cairo_curve_to(k, rootX + dir * span * (t - 0.05), rootY - height * 0.1,
                               rootX + dir * span * (t - 0.2), rootY + height * 0.05,
                               rootX + dir * span * (t - 0.28), rootY + height * 0.25);
            }
            cairo_line_to(k, rootX, rootY + height * 0.2);
        } else {
            cairo_curve_to(k, rootX + dir * span * 0.9, rootY, rootX + dir * span * 0.6,
                           rootY + height * 0.4, rootX + dir * span * 0.2, rootY + height * 0.3);
        }
        cairo_close_path(k);
    });
    if (!bat) {
        for (int i = 0; i < 4; ++i) {
            line(cr, darker(c, 0.7), 4, [&](cairo_t* k) {
                cairo_move_to(k, rootX + dir * span * 0.1, rootY);
                cairo_line_to(k, rootX + dir * span * (0.5 + i * 0.12),
                              rootY - height * (0.3 - i * 0.15));
            });
        }
    }
}

Picture drawAccessory(int index, const Look& L) {
    const std::string name = heroName(index) + "Accessories.png";
    auto make = [&](int w, int h) { return Picture(name, w, h); };
    Picture p;
    switch (index) {
        case 0: {  // two katanas crossed on the back
            p = make(360, 360);
            auto cr = p.draw();
            blade(cr.get(), 40, 30, 300, 330, 22, hex(0xdfe6ee), hex(0x2b2b3a));
            blade(cr.get(), 320, 30, 60, 330, 22, hex(0xdfe6ee), hex(0xc8283a));
            break;
        }
        case 2: {  // a big bow across the back, and a quiver
            p = make(380, 380);
            auto cr = p.draw();
            shape(cr.get(), hex(0x8a5a2a), [](cairo_t* k) { roundRect(k, 250, 30, 56, 240, 20); });
            for (int i = 0; i < 4; ++i) {
                shape(cr.get(), hex(0xf4efe6),
                      [&](cairo_t* k) {
                          polygon(k, {256.0 + i * 14, 34, 266.0 + i * 14, 0, 276.0 + i * 14, 34});
                      },
                      {3, 1, false});
            }
            line(cr.get(), hex(0xf4efe6), 3, [](cairo_t* k) {
                cairo_move_to(k, 30, 350);
                cairo_line_to(k, 350, 30);
            });
            line(cr.get(), hex(0x5a341f), 16, [](cairo_t* k) {
                cairo_move_to(k, 30, 350);
                cairo_curve_to(k, 60, 120, 120, 60, 350, 30);
            });
            line(cr.get(), hex(0xd8a53a), 9, [](cairo_t* k) {
                cairo_move_to(k, 30, 350);
                cairo_curve_to(k, 60, 120, 120, 60, 350, 30);
            });
            break;
        }
        case 3: {  // a heavy gun slung on the back
            p = make(400, 220);
            auto cr = p.draw();
            cairo_translate(cr.get(), 200, 110);
            cairo_rotate(cr.get(), -0.45);
            shape(cr.get(), hex(0x3a3d44),
                  [](cairo_t* k) { roundRect(k, -190, -26, 300, 52, 12); });
            shape(cr.get(), hex(0x6a6e78), [](cairo_t* k) { roundRect(k, 100, -14, 90, 28, 6); });
            shape(cr.get(), hex(0x6b4a2e), [](cairo_t* k) {
                polygon(k, {-190, -20, -130, -20, -120, 60, -180, 50});
            });
            for (int i = 0; i < 4; ++i) {
                flat(cr.get(), hex(0xff4a2a),
                     [&](cairo_t* k) { ellipse(k, -60 + i * 36, 0, 6, 6); });
            }
            break;
        }
        case 5: {  // bat wings
            p = make(370, 260);
            auto cr = p.draw();
            wing(cr.get(), 175, 160, -1, 170, 240, hex(0x2f7458), true);
            wing(cr.get(), 195, 160, 1, 170, 240, hex(0x2f7458), true);
            break;
        }
        case 6: {  // eagle wings
            p = make(370, 250);
            auto cr = p.draw();
            wing(cr.get(), 175, 150, -1, 172, 260, hex(0x8a5a34), false);
            wing(cr.get(), 195, 150, 1, 172, 260, hex(0x8a5a34), false);
            break;
        }
        case 7: {  // the lumberjack's axe, leaning on his leg
            p = make(124, 180);
            auto cr = p.draw();
            stick(cr.get(), 36, 172, 84, 28, 11, hex(0xc48a4a));
            shape(cr.get(), hex(0xb9c1cc),
                  [](cairo_t* k) {
                      polygon(k, {62, 18, 112, 6, 120, 64, 86, 54});
                  },
                  {4, 2});
            break;
        }
        case 11: {  // a club over the shoulder
            p = make(240, 240);
            auto cr = p.draw();
            line(cr.get(), hex(0x5a3a1e), 30, [](cairo_t* k) {
                cairo_move_to(k, 30, 220);
                cairo_line_to(k, 150, 90);
            });
            shape(cr.get(), hex(0x8a5a2e), [](cairo_t* k) { ellipse(k, 170, 70, 62, 48); });
            for (int i = 0; i < 4; ++i) {
                flat(cr.get(), hex(0x5a3a1e),
                     [&](cairo_t* k) { ellipse(k, 150 + (i % 2) * 40, 50 + (i / 2) * 40, 8, 6); });
            }
            break;
        }
        case 14: {  // crook and flail
            p = make(380, 380);
            auto cr = p.draw();
            for (double s : {1.0, -1.0}) {
                const double x0 = s > 0 ? 60 : 320, x1 = s > 0 ? 300 : 80;
                line(cr.get(), hex(0x2a64c8), 22, [&](cairo_t* k) {
                    cairo_move_to(k, x0, 350);
                    cairo_line_to(k, x1, 60);
                });
                line(cr.get(), hex(0xf2c230), 10, [&](cairo_t* k) {
                    for (int i = 0; i < 6; ++i) {
                        const double t = i / 6.0;
                        cairo_move_to(k, x0 + (x1 - x0) * t - 8, 350 - 290 * t);
                        cairo_line_to(k, x0 + (x1 - x0) * t + 8, 350 - 290 * t);
                    }
                });
            }
            line(cr.get(), hex(0xf2c230), 16,
                 [](cairo_t* k) { cairo_arc(k, 330, 60, 40, kPi, 2.2 * kPi); });
            for (int i = 0; i < 3; ++i) {
                line(cr.get(), hex(0x2a64c8), 10, [&](cairo_t* k) {
                    cairo_move_to(k, 80, 60);
                    cairo_line_to(k, 30 + i * 20, 10 + i * 6);
                });
            }
            break;
        }
        case 19: {  // labrys
            p = make(260, 260);
            auto cr = p.draw();
            stick(cr.get(), 130, 250, 130, 20, 14, hex(0x6b4a2e));
            shape(cr.get(), hex(0xb9c1cc),
                  [](cairo_t* k) {
                      cairo_move_to(k, 122, 60);
                      cairo_curve_to(k, 60, 20, 20, 40, 10, 60);
                      cairo_curve_to(k, 30, 90, 30, 130, 10, 160);
                      cairo_curve_to(k, 40, 170, 80, 170, 122, 130);
                      cairo_close_path(k);
                      cairo_move_to(k, 138, 60);
                      cairo_curve_to(k, 200, 20, 240, 40, 250, 60);
                      cairo_curve_to(k, 230, 90, 230, 130, 250, 160);
                      cairo_curve_to(k, 220, 170, 180, 170, 138, 130);
                      cairo_close_path(k);
                  },
                  {4, 2});
            break;
        }
        case 20: {  // a spear held beside the right fist
            p = make(240, 300);
            auto cr = p.draw();
            stick(cr.get(), 220, 296, 220, 70, 10, hex(0x8a6a46));
            shape(cr.get(), hex(0xc9d4e0),
                  [](cairo_t* k) {
                      polygon(k, {220, 4, 236, 50, 220, 84, 204, 50});
                  },
                  {4, 2});
            shape(cr.get(), hex(0xc9302c),
                  [](cairo_t* k) {
                      polygon(k, {213, 86, 227, 86, 234, 124, 206, 124});
                  },
                  {3, 1, false});
            break;
        }
        case 22: {  // trident
            p = make(300, 380);
            auto cr = p.draw();
            stick(cr.get(), 60, 370, 220, 70, 12, hex(0xf2d36b));
            cairo_save(cr.get());
            cairo_translate(cr.get(), 220, 70);
            cairo_rotate(cr.get(), 0.49);
            shape(cr.get(), hex(0xf2d36b),
                  [](cairo_t* k) {
                      polygon(k, {-40, 20, 40,  20, 40,  -20, 34,  -60, 26,  -20, 8,
                                  -20, 0,  -80, -8, -20, -26, -20, -34, -60, -40, -20});
                  },
                  {4, 2});
            cairo_restore(cr.get());
            break;
        }
        case 23: {  // the coat's long tails
            p = make(270, 220);
            auto cr = p.draw();
            shape(cr.get(), hex(0x1f1f24), [](cairo_t* k) {
                polygon(k, {30, 0, 240, 0, 268, 216, 150, 200, 135, 120, 120, 200, 2, 216});
            });
            line(cr.get(), hex(0x3a3a44), 4, [](cairo_t* k) {
                cairo_move_to(k, 135, 10);
                cairo_line_to(k, 135, 120);
            });
            break;
        }
        case 25: {  // arakh on the back, its blade over the right shoulder
            p = make(340, 400);
            auto cr = p.draw();
            shape(cr.get(), hex(0xc9d4e0),
                  [](cairo_t* k) {
                      cairo_move_to(k, 80, 330);
                      cairo_curve_to(k, 130, 200, 220, 60, 330, 20);
                      cairo_curve_to(k, 250, 90, 180, 220, 110, 350);
                      cairo_close_path(k);
                  },
                  {4, 2});
            shape(cr.get(), hex(0x6b4a2e), [](cairo_t* k) { roundRect(k, 20, 330, 100, 28, 8); },
                  {3, 1});
            break;
        }
        case 26: {  // dorsal fin
            p = make(300, 300);
            auto cr = p.draw();
            shape(cr.get(), hex(0x6a86a4), [](cairo_t* k) {
                cairo_move_to(k, 40, 290);
                cairo_curve_to(k, 120, 200, 200, 80, 290, 10);
                cairo_curve_to(k, 260, 120, 260, 220, 280, 290);
                cairo_close_path(k);
            });
            break;
        }
        case 27: {  // a staff standing beside the right hand
            p = make(320, 440);
            auto cr = p.draw();
            stick(cr.get(), 280, 436, 280, 70, 14, hex(0x8a6a46));
            line(cr.get(), hex(0x6b4a2e), 10,
                 [](cairo_t* k) { cairo_arc(k, 280, 56, 30, 0.9 * kPi, 2.4 * kPi); });
            flat(cr.get(), withAlpha(hex(0xbff0ff), 0.5),
                 [](cairo_t* k) { ellipse(k, 280, 52, 34, 34); });
            shape(cr.get(), hex(0xe8fbff), [](cairo_t* k) { star(k, 280, 52, 20, 8, 4); }, {3, 1});
            break;
        }
        case 28: {  // bandolier across the chest
            p = make(220, 250);
            auto cr = p.draw();
            line(
                cr.get(), hex(0x3a2a1a), 40,
                [](cairo_t* k) {
                    cairo_move_to(k, 14, 14);
                    cairo_line_to(k, 206, 236);
                },
                false);
            line(
                cr.get(), hex(0x6b4a2e), 30,
                [](cairo_t* k) {
                    cairo_move_to(k, 14, 14);
                    cairo_line_to(k, 206, 236);
                },
                false);
            for (int i = 0; i < 6; ++i) {
                shape(cr.get(), hex(0xb9c1cc),
                      [&](cairo_t* k) { roundRect(k, 26 + i * 29, 20 + i * 34, 22, 30, 4); },
                      {3, 1});
            }
            break;
        }
        case 29: {  // claymore on the back
            p = make(380, 380);
            auto cr = p.draw();
            blade(cr.get(), 40, 30, 350, 350, 34, hex(0xdfe6ee), hex(0x6b4a2e));
            break;
        }
        case 31: {  // hoplon
            p = make(340, 340);
            auto cr = p.draw();
            shape(cr.get(), hex(0xd9a03a), [](cairo_t* k) { ellipse(k, 170, 170, 164, 164); });
            shape(cr.get(), hex(0xc0282e), [](cairo_t* k) { ellipse(k, 170, 170, 130, 130); },
                  {4, 2});
            line(
                cr.get(), hex(0xf2d38a), 22,
                [](cairo_t* k) {
                    cairo_move_to(k, 100, 250);
                    cairo_line_to(k, 170, 90);
                    cairo_line_to(k, 240, 250);
                },
                false);
            break;
        }
        case 32: {  // a branch sprouting from the shoulder
            p = make(150, 170);
            auto cr = p.draw();
            stick(cr.get(), 40, 166, 90, 40, 12, hex(0x8a5e38));
            stick(cr.get(), 70, 100, 130, 80, 7, hex(0x8a5e38));
            for (auto [lx, ly] :
                 {std::pair{90.0, 30.0}, {130.0, 70.0}, {60.0, 60.0}, {110.0, 20.0}}) {
                shape(cr.get(), hex(0x67b34a), [&](cairo_t* k) { ellipse(k, lx, ly, 18, 11); },
                      {3, 1});
            }
            break;
        }
        case 33: {  // scythe
            p = make(260, 260);
            auto cr = p.draw();
            stick(cr.get(), 40, 250, 200, 30, 12, hex(0x4a3a30));
            shape(cr.get(), hex(0xc9d4e0),
                  [](cairo_t* k) {
                      cairo_move_to(k, 190, 40);
                      cairo_curve_to(k, 150, 0, 60, 0, 10, 40);
                      cairo_curve_to(k, 70, 30, 140, 40, 200, 70);
                      cairo_close_path(k);
                  },
                  {4, 2});
            break;
        }
        case 35: {  // anchor over the shoulder
            p = make(230, 250);
            auto cr = p.draw();
            const Col iron = hex(0x5a6270);
            line(cr.get(), darker(iron, 0.5), 26, [](cairo_t* k) {
                cairo_move_to(k, 115, 40);
                cairo_line_to(k, 115, 210);
            });
            line(cr.get(), iron, 18, [](cairo_t* k) {
                cairo_move_to(k, 115, 40);
                cairo_line_to(k, 115, 210);
            });
            line(cr.get(), iron, 16, [](cairo_t* k) {
                cairo_move_to(k, 70, 70);
                cairo_line_to(k, 160, 70);
            });
            line(cr.get(), iron, 18,
                 [](cairo_t* k) { cairo_arc(k, 115, 150, 80, 0.15 * kPi, 0.85 * kPi); });
            line(cr.get(), iron, 12, [](cairo_t* k) { cairo_arc(k, 115, 24, 18, 0, 2 * kPi); });
            break;
        }
        case 38: {  // wolf medallion on a chain
            p = make(120, 150);
            auto cr = p.draw();
            line(cr.get(), hex(0x9aa0aa), 4, [](cairo_t* k) {
                cairo_move_to(k, 20, 0);
                cairo_line_to(k, 60, 60);
                cairo_line_to(k, 100, 0);
            });
            shape(cr.get(), hex(0xb9c1cc), [](cairo_t* k) { ellipse(k, 60, 100, 44, 44); });
            shape(
                cr.get(), hex(0x7a8290),
                [](cairo_t* k) {
                    polygon(k, {34, 80, 46, 70, 60, 84, 74, 70, 86, 80, 80, 112, 60, 130, 40, 112});
                },
                {3, 1, false});
            flat(cr.get(), hex(0xff3a2a), [](cairo_t* k) {
                ellipse(k, 50, 96, 5, 4);
                ellipse(k, 70, 96, 5, 4);
            });
            break;
        }
        case 39: {  // fairy wings
            p = make(270, 220);
            auto cr = p.draw();
            for (int s : {-1, 1}) {
                const double rx = 135;
                shape(cr.get(), withAlpha(hex(0xb7f0ff), 0.85),
                      [&](cairo_t* k) { ellipse(k, rx + s * 62, 70, 62, 66); }, {4, 2});
                shape(cr.get(), withAlpha(hex(0xffc4ec), 0.85),
                      [&](cairo_t* k) { ellipse(k, rx + s * 50, 160, 44, 48); }, {4, 2});
            }
            break;
        }
        case 40: {  // a star-shaped guitar on the back
            p = make(400, 400);
            auto cr = p.draw();
            cairo_translate(cr.get(), 200, 200);
            cairo_rotate(cr.get(), 0.7);
            shape(cr.get(), hex(0x2a2a30), [](cairo_t* k) { roundRect(k, -14, -190, 28, 220, 6); });
            shape(cr.get(), hex(0xe04fa0), [](cairo_t* k) { star(k, 0, 90, 100, 52, 5); });
            shape(cr.get(), hex(0xf6d23a), [](cairo_t* k) { roundRect(k, -30, 80, 60, 14, 4); },
                  {2, 1});
            shape(cr.get(), hex(0xf6d23a), [](cairo_t* k) { roundRect(k, -24, -196, 48, 36, 8); },
                  {3, 1});
            break;
        }
        default:
            break;
    }
    (void)L;
    return p;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// 8. drawHero
// ---------------------------------------------------------------------------------------------
HeroParts drawHero(int index) {
    const Look& L = kLooks[index];
    HeroParts parts;
    parts.body = drawBody(index, L);
    parts.leftHand = drawArm(index, L);
    parts.rightHand = parts.leftHand.mirrored(heroName(index) + "RightHand.png");
    parts.pants = drawPants(index, L);
    parts.head = drawHead(index, L);
    if (hasAccessory(heroLayout(index))) {
        parts.accessory = drawAccessory(index, L);
    }
    return parts;
}

}  // namespace assetgen
