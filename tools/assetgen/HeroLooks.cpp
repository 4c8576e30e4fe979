// The table of the heroes' looks, in roster order (see HeroLooks.h for a row's fields).
// Palettes: bright, readable, each hero with a colour of its own.

#include "tools/assetgen/HeroLooks.h"

#include "tools/assetgen/Heroes.h"

namespace assetgen::heroart {

namespace {

// Keeps the data that makes one hero's picture differ from another's in a constant table, and
// hands out single rows by roster index. A row is filled by position in the order of HeroLook's
// fields: size, part kinds and palette first, then the room round the face, the accessory's size
// and the trims of arms, legs and body. Trailing parts a row leaves out take the defaults from the
// header, so most plain heroes need only two or three groups. Colours go through a small wrapper
// to keep the rows short. Nothing is computed per call: heroLook returns a reference straight into
// the table.
Col C(uint32_t v) {
    // An ordinary function, not a constexpr one, so the language does not promise that the table
    // is filled before the globals of other source files are initialised. Read the looks from
    // running code, not from another file's global initialiser.
    return hex(v);
}

// The position of a row is its roster index; the hero names are only comments, so moving a row
// gives its look to another hero. Too many rows fail to compile, but too few leave zero-sized
// default looks at the end. An empty {} holds a group's place: Grapplor's third group {} gives a 0
// by 0 accessory, so the fourth group lands in the arm trim. Designated fields must follow the
// order of their declaration. A belt needs two pairs of braces, the outer for the optional and the
// inner for strap and buckle.
const HeroLook kHeroLooks[kHeroCount] = {
    {// Samurai
     {230, 275, Torso::Bulky, Decor::Lamellar, Arm::Sleeve, Legs::Hakama, C(0xf2c79b), C(0xc8283a),
      C(0x2b2b3a), C(0x2f3452), C(0x3a2a20)},
     {80, 8, 30},
     {360, 360}},
    {// Bane
     {255, 280, Torso::Bulky, Decor::Straps, Arm::Bare, Legs::Trousers, C(0xe0b48e), C(0x4a5560),
      C(0x2c2f36), C(0x3d4a3a), C(0x23262b)},
     {12, 8, 14}},
    {// Amazon
     {215, 265, Torso::Slim, Decor::Cuirass, Arm::Bare, Legs::Skirt, C(0xd9a27a), C(0xd8a53a),
      C(0x9b2335), C(0x9b2335), C(0x7a4a24)},
     {24, 60, 34},
     {380, 380},
     {.wristBand = C(0xf2c230)},
     {.armour = C(0x8a5a2a)}},
    {// Terminator
     {240, 280, Torso::Bulky, Decor::Jacket, Arm::Sleeve, Legs::Trousers, C(0xe8c0a0), C(0x2b2b30),
      C(0x8a8f99), C(0x2f3240), C(0x1b1b1f)},
     {12, 8, 14},
     {400, 220}},
    {// Cyclop
     {250, 275, Torso::Round, Decor::Chest, Arm::Bare, Legs::Loincloth, C(0x9cc46a), C(0x9cc46a),
      C(0x7a5630), C(0x7a5630), C(0x5b3d22)},
     {40, 8, 14},
     {},
     {},
     {.bareFeet = true},
     {.belt = {{C(0x7a5630), C(0xd8c8a0)}}}},
    {// Ktulhu
     {240, 275, Torso::Bulky, Decor::Scales, Arm::Tentacle, Legs::Fur, C(0x4fb58a), C(0x3d8f70),
      C(0x7be0b3), C(0x2f7458), C(0x245a45)},
     {40, 70, 20},
     {370, 260}},
    {// Eagle
     {230, 270, Torso::Normal, Decor::Feathers, Arm::Wing, Legs::Trousers, C(0xf5c542), C(0x8a5a34),
      C(0xf4efe6), C(0x6b4327), C(0xf5b02e)},
     {26, 8, 40},
     {370, 250},
     {.talons = C(0x3a2a20)}},
    {// PaulBunyan
     {245, 280, Torso::Bulky, Decor::Plaid, Arm::Sleeve, Legs::Trousers, C(0xf0c09a), C(0xd23b2f),
      C(0x2a2020), C(0x3569b5), C(0x5b3a22)},
     {40, 60, 14},
     {124, 180},
     {},
     {.seam = true}},
    {// Robo
     {240, 270, Torso::Normal, Decor::Robot, Arm::Metal, Legs::Metal, C(0xb9c6d6), C(0x9fb3c8),
      C(0x3fa9f5), C(0x7e92a8), C(0x56667a)},
     {56, 8, 24}},
    {// Grapplor
     {245, 275, Torso::Bulky, Decor::Singlet, Arm::Glove, Legs::Shorts, C(0xe6b088), C(0x7b3fc6),
      C(0xf6d23a), C(0x7b3fc6), C(0xe9e2f5)},
     {12, 8, 14},
     {},
     {.fist = C(0xf2f2f2), .cuff = true}},
    {// Basic
     {225, 265, Torso::Normal, Decor::Emblem, Arm::Sleeve, Legs::Trousers, C(0xf3c9a4), C(0x3f8fe0),
      C(0xffffff), C(0x37476e), C(0xe94f3d)},
     {12, 8, 14},
     {},
     {},
     {.soles = true}},
    {// Neanderthal
     {240, 270, Torso::Round, Decor::Leopard, Arm::Bare, Legs::Loincloth, C(0xc99466), C(0xe0a13c),
      C(0x7a4c22), C(0xe0a13c), C(0x7a4c22)},
     {12, 8, 14},
     {240, 240},
     {},
     {.bareFeet = true}},
    {// Punk
     {215, 265, Torso::Slim, Decor::Studs, Arm::Sleeve, Legs::Trousers, C(0xf0c8a8), C(0x26262c),
      C(0xd8d8e0), C(0x2f4f8f), C(0x1f1f24)},
     {70, 8, 14}},
    {// Zeus
     {235, 275, Torso::Robe, Decor::Toga, Arm::Bare, Legs::Robe, C(0xf2cda8), C(0xf7f4ec),
      C(0xf3c43b), C(0xf7f4ec), C(0xb07a3a)},
     {26, 70, 26}},
    {// Pharaoh
     {225, 270, Torso::Slim, Decor::Collar, Arm::Bare, Legs::Skirt, C(0xc98d5c), C(0xf3f0e2),
      C(0xf2c230), C(0xf3f0e2), C(0xf2c230)},
     {40, 50, 34},
     {380, 380},
     {.wristBand = C(0xf2c230)},
     {.band = true}},
    {// Mongol
     {240, 270, Torso::Robe, Decor::Deel, Arm::Sleeve, Legs::Trousers, C(0xe3b183), C(0x2f7fc2),
      C(0xf2c04a), C(0x6a4a2a), C(0x6b2d24)},
     {50, 8, 24},
     {},
     {.sleeve = 0.85}},
    {// KingKong
     {265, 280, Torso::Round, Decor::Fur, Arm::Fur, Legs::Fur, C(0x8b7f77), C(0x3a3230),
      C(0x8b7f77), C(0x3a3230), C(0x2a2422)},
     {12, 8, 20},
     {},
     {.fist = C(0x4a4240), .talons = C(0xf4efe6)}},
    {// Frankenstein
     {240, 285, Torso::Normal, Decor::Suit, Arm::Sleeve, Legs::Trousers, C(0x9fcf7a), C(0x3b3a4a),
      C(0x6a6a7a), C(0x2d2c38), C(0x1d1d22)},
     {16, 8, 30},
     {},
     {.stitches = true}},
    {// Cheerleader
     {205, 255, Torso::Slim, Decor::Stripes, Arm::Pompom, Legs::Skirt, C(0xf6d0b5), C(0xe8364f),
      C(0xffffff), C(0xe8364f), C(0xffffff)},
     {28, 8, 46}},
    {// Minotaur
     {250, 285, Torso::Bulky, Decor::Muscle, Arm::Bare, Legs::Hooves, C(0x9a5f3c), C(0x9a5f3c),
      C(0x5a341f), C(0x5a341f), C(0x2c2020)},
     {50, 8, 70},
     {260, 260},
     {.talons = C(0xf4efe6)},
     {},
     {.belt = {{C(0x3a2418), C(0xc9a04a)}}}},
    {// Vricul
     {245, 280, Torso::Bulky, Decor::Fur, Arm::Bare, Legs::Trousers, C(0x8fa6c0), C(0x6c4a30),
      C(0xc9c4b8), C(0x5a4636), C(0x3a2c22)},
     {50, 56, 50},
     {240, 300},
     {},
     {},
     {.belt = {{C(0x4a3322), C(0xb9bec6)}}}},
    {// Zephyr
     {215, 265, Torso::Slim, Decor::Toga, Arm::Bare, Legs::Robe, C(0xbfe6ff), C(0x8fd0f5),
      C(0xffffff), C(0x8fd0f5), C(0x5fa8d8)},
     {40, 8, 40}},
    {// Amfibia
     {230, 270, Torso::Normal, Decor::Scales, Arm::Claw, Legs::Tail, C(0x3ec1b4), C(0x2a9d95),
      C(0xf2d36b), C(0x2a9d95), C(0x1e7a73)},
     {44, 8, 26},
     {300, 380},
     {.talons = C(0xf4efe6)},
     {},
     {.belt = {{C(0x14625c), C(0xf2d36b)}}}},
    {// Blade
     {230, 280, Torso::Normal, Decor::Coat, Arm::Sleeve, Legs::Trousers, C(0x8a5a3c), C(0x1f1f24),
      C(0x3a3a44), C(0x1f1f24), C(0x111114)},
     {12, 8, 14},
     {270, 220}},
    {// Dovahkiin
     {240, 275, Torso::Bulky, Decor::Armor, Arm::Fur, Legs::Fur, C(0xe9c2a0), C(0x8a8f96),
      C(0x8b6a45), C(0x6b5a48), C(0x4a3a2c)},
     {40, 40, 50},
     {},
     {.fur = C(0x8b6a45)}},
    {// KhalDrogo
     {240, 280, Torso::Bulky, Decor::Belt, Arm::Bare, Legs::Trousers, C(0xb9825a), C(0xb9825a),
      C(0xc9a04a), C(0x4a3526), C(0x2f2218)},
     {12, 60, 30},
     {340, 400},
     {.wristBand = C(0x6b4a2e)}},
    {// Shark
     {240, 275, Torso::Bulky, Decor::Chest, Arm::Bare, Legs::Shorts, C(0x7d98b5), C(0x7d98b5),
      C(0xeef2f6), C(0xf08a2a), C(0x7d98b5)},
     {50, 8, 20},
     {300, 300},
     {},
     {},
     {.belly = true}},
    {// Gandalf
     {220, 275, Torso::Robe, Decor::Belt, Arm::Sleeve, Legs::Robe, C(0xf0cda8), C(0x9aa0a8),
      C(0x6b5640), C(0x9aa0a8), C(0x5b4a38)},
     {120, 80, 40},
     {320, 440},
     {.sleeve = 0.85}},
    {// Chewbacca
     {245, 285, Torso::Bulky, Decor::Fur, Arm::Fur, Legs::Fur, C(0x9a6a3c), C(0x9a6a3c),
      C(0x6e4826), C(0x8a5c32), C(0x5a3a1e)},
     {20, 8, 22},
     {220, 250},
     {.fist = darker(C(0x9a6a3c), 0.8)}},
    {// Claymore
     {240, 275, Torso::Bulky, Decor::Belt, Arm::Sleeve, Legs::Kilt, C(0xf1c7a2), C(0xf4f1e8),
      C(0x2f6b3a), C(0x2f6b3a), C(0x4a3322)},
     {40, 50, 20},
     {380, 380}},
    {// StoneGolem
     {260, 275, Torso::Round, Decor::Rock, Arm::Stone, Legs::Stone, C(0x9a9a96), C(0x8c8d8a),
      C(0x5fe0ff), C(0x7d7e7b), C(0x666763)},
     {12, 8, 14}},
    {// Hoplite
     {235, 275, Torso::Bulky, Decor::Cuirass, Arm::Bare, Legs::Skirt, C(0xe2ad82), C(0xd9a03a),
      C(0xc0282e), C(0xc0282e), C(0xa8782c)},
     {84, 8, 24},
     {340, 340},
     {.wristBand = C(0xf2c230)},
     {.armour = C(0xa8782c)},
     {.clasp = true}},
    {// Groot
     {225, 285, Torso::Slim, Decor::Bark, Arm::Bark, Legs::Roots, C(0x9a6b42), C(0x8a5e38),
      C(0x67b34a), C(0x7a5230), C(0x5e3e24)},
     {50, 8, 20},
     {150, 170}},
    {// Sceleton
     {210, 265, Torso::Slim, Decor::Ribs, Arm::Bone, Legs::Bones, C(0xf1ede0), C(0x2a2a36),
      C(0xf1ede0), C(0x2a2a36), C(0xf1ede0)},
     {12, 8, 14},
     {260, 260}},
    {// Knight
     {240, 275, Torso::Bulky, Decor::Plate, Arm::Metal, Legs::Metal, C(0xc7d0da), C(0xc7d0da),
      C(0x2f5fb5), C(0xaab4c0), C(0x8a96a4)},
     {70, 8, 16},
     {},
     {.shoulderGem = true}},
    {// Popeye
     {245, 275, Torso::Normal, Decor::Sailor, Arm::Bare, Legs::Trousers, C(0xf2c7a0), C(0x1f4a8c),
      C(0xe23b3b), C(0x1f2f5c), C(0x3a2a20)},
     {30, 8, 50},
     {230, 250},
     {.anchorTattoo = true}},
    {// Hodor
     {255, 285, Torso::Round, Decor::Jerkin, Arm::Fur, Legs::Trousers, C(0xe9be96), C(0x6b5a3e),
      C(0x9a8060), C(0x4a3d2c), C(0x3a2c1e)},
     {30, 50, 30},
     {},
     {.fur = C(0x9a8060)}},
    {// Colossal
     {250, 300, Torso::Bulky, Decor::Muscle, Arm::Bare, Legs::Shorts, C(0xd2553e), C(0xd2553e),
      C(0xf2c4a0), C(0xb8442f), C(0xd2553e)},
     {30, 8, 26}},
    {// Witcher
     {230, 275, Torso::Normal, Decor::Straps, Arm::Glove, Legs::Trousers, C(0xe6c2a2), C(0x3a3a42),
      C(0x7a5a3a), C(0x2c2c34), C(0x3a2a1e)},
     {20, 40, 30},
     {120, 150},
     {.sleeve = 0.7}},
    {// Fairy
     {200, 250, Torso::Slim, Decor::Dress, Arm::Bare, Legs::Dress, C(0xf8d7c4), C(0xf27ec2),
      C(0xfff07a), C(0xf27ec2), C(0xb45ee0)},
     {44, 8, 26},
     {270, 220}},
    {// Glamrocker
     {220, 270, Torso::Slim, Decor::Studs, Arm::Sleeve, Legs::Trousers, C(0xf5d2c0), C(0xb13fd6),
      C(0xf6d23a), C(0xe04fa0), C(0xf4f4f8)},
     {60, 30, 56},
     {400, 400},
     {},
     {},
     {.stripe = C(0xf6a6e0), .star = true}},
};

}  // namespace

// Index must lie from 0 to kHeroCount - 1, in the order of the table's rows: 0 gives the first
// row, Samurai, and 2 gives Amazon. The reference points at static storage, so it stays valid
// while the program runs, nobody has to free it, and two calls with the same index give the same
// object. It is const because all callers share that row; a caller that wants a changed look must
// copy the row and change the copy.
const HeroLook& heroLook(int index) {
    // The index is used directly as a subscript, so the range has to be settled by the caller.
    // Head shapes, body details and accessory shapes are found by the hero's name instead, so a
    // caller drawing a whole hero must pair this index with the right name. A row whose accessory
    // is 0 by 0 means that the hero carries nothing, and the caller has to test for that before
    // making a picture of that size.
    return kHeroLooks[index];
}

}  // namespace assetgen::heroart
