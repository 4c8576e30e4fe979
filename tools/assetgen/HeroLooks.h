#pragma once
// The heroes' looks as data: one row per hero, in roster order (HeroLooks.cpp), of its size, the
// kinds of its torso, decoration, arms and legs, its palette, the room its head picture keeps
// around the face, the size of its accessory's picture, and what sets its arms, pants and body
// apart from others of their kinds. Beside it, keyed by the hero's name, the shapes of each
// hero's head (HeroHeads.cpp), accessory (HeroAccessories.cpp) and the few body details
// (HeroBodies.cpp), in the drawing language of HeroShapes.h. HeroArt.cpp draws the part pictures
// from these and asks for no hero by number: a new hero is a row here and a row of head shapes
// (and, if it carries one, of accessory shapes).

#include <optional>
#include <string>

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/HeroShapes.h"

namespace assetgen::heroart {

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
    Leopard,
    Jerkin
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

// Room the head picture keeps above, below and beside the face box for hats, hair and horns.
struct HeadRoom {
    double top = 12, bottom = 8, side = 14;
};

// A picture on the hero's back or in its hands, drawn in a picture of its own size.
struct Accessory {
    int width = 0, height = 0;  // none: the hero carries nothing
};

// What sets a hero's arms apart from the others of its kind of arm.
struct ArmTrim {
    // How far down the forearm the sleeve reaches (0.55 for the Sleeve kind); on a glove, the
    // shirt's sleeve down to there.
    std::optional<double> sleeve = std::nullopt;
    std::optional<Col> fist = std::nullopt;  // a glove's or a furry arm's, where not the kind's
    std::optional<Col> fur = std::nullopt;   // a furry arm, where not of the shirt's colour
    std::optional<Col> wristBand = std::nullopt;
    bool cuff = false;                         // a white cuff at the glove
    std::optional<Col> talons = std::nullopt;  // claws over the fist
    bool shoulderGem = false;                  // the accent colour on a metal shoulder
    bool anchorTattoo = false;                 // on the forearm
    bool stitches = false;                     // round the wrist
};

// What sets a hero's pants apart from the others of its kind of legs.
struct LegTrim {
    std::optional<Col> armour = std::nullopt;  // greaves, and leather strips of this colour
    bool band = false;                         // a band of the boots' colour down the skirt
    bool bareFeet = false;
    bool seam = false;   // stitching down the trousers
    bool soles = false;  // white soles under the boots
};

// What sets a hero's body apart from the others of its kind of decoration.
struct BodyTrim {
    struct Belt {
        Col strap, buckle;
    };
    bool belly = false;                        // a belly of the accent colour under the chest
    std::optional<Col> stripe = std::nullopt;  // studs: the stripe down the shirt
    bool star = false;                         // studs: a star on the shirt in place of the "A"
    bool clasp = false;                        // cuirass: a cloak's clasps in place of the star
    std::optional<Belt> belt = std::nullopt;
};

struct HeroLook {
    Look look;
    HeadRoom room;
    Accessory accessory = {};
    ArmTrim arms = {};
    LegTrim legs = {};
    BodyTrim body = {};
};

// Roster entry `index`'s row.
const HeroLook& heroLook(int index);

// The shapes of hero `hero`'s head (HeroHeads.cpp), drawn around the face box; none when
// the table has no row of that name.
const Drawing* heroHead(const std::string& hero);

// The shapes a hero shows on its body over its decoration, before the belt (HeroBodies.cpp);
// none for most heroes.
const Drawing* heroBodyDetail(const std::string& hero);

// The shapes of hero `hero`'s accessory (HeroAccessories.cpp); none when the table has no row
// of that name.
const Drawing* heroAccessory(const std::string& hero);

}  // namespace assetgen::heroart
