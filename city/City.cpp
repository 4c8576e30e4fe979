/*
 * Builds the town's sprites under a host node once, then changes their pictures, places and
 * actions as a game starts, lives change and the game ends. The tables at the top hold frame
 * names, animations, walks and colours, and an index into them is mostly also the index into the
 * matching sprite array. Animations must be registered before the smokes are made, because the
 * smokes' first frames belong to those sheets. The sprite pointers are raw, so they hold only
 * while the host keeps its children; townsfolk are held by shared pointers because they come and
 * go.
 */
#include "city/City.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Services.h"
#include "engine/render/Animation.h"
#include "engine/render/SpriteFrameCache.h"

using namespace engine;

namespace {

// ===== constant data =====

struct HouseSpot {
    const char* frame;
    // Has to differ for each house, even where two share a picture, because hideHouses finds the
    // house by this name.
    const char* name;
};
constexpr std::array<HouseSpot, 4> kHouses = {{{"House1.png", "house1"},
                                               {"House2.png", "house2"},
                                               {"House3.png", "house3"},
                                               {"House1.png", "house4"}}};

struct AnimationRow {
    const char* name;
    const char* sheet;
    // A printf pattern taking one int. It is filled with numbers from 1 to `frames`:
    // "Home310%02d.png" with 14 runs from Home31001.png to Home31014.png.
    const char* pattern;
    int frames;
};
constexpr std::array<AnimationRow, 10> kAnimations = {{
    {"House1.1", "Houses/Home1.1.plist", "Home110%02d.png", 16},
    {"House1.2", "Houses/Home1.2.plist", "Home120%02d.png", 16},
    {"House2.1", "Houses/Home2.1.plist", "Home210%02d.png", 16},
    {"House2.2", "Houses/Home2.2.plist", "Home220%02d.png", 16},
    {"House3.1", "Houses/Home3.1.plist", "Home310%02d.png", 14},
    {"House3.2", "Houses/Home3.2.plist", "Home320%02d.png", 14},
    {"Smoke1", "City/Smoke1.plist", "Smoke100%02d.png", 22},
    {"Smoke2", "City/Smoke2.plist", "Smoke200%02d.png", 27},
    {"Smoke3", "City/Smoke3.plist", "Smoke300%02d.png", 59},
    {"Smoke4", "City/Smoke4.plist", "Smoke400%02d.png", 27},
}};
constexpr float kFrameDelay = 0.05f;

// Picture 1 of each Smoke row above, in the same order, so that a smoke's index finds its own
// resting frame.
constexpr std::array<const char*, 4> kSmokeFirstFrames = {"Smoke10001.png", "Smoke20001.png",
                                                          "Smoke30001.png", "Smoke40001.png"};
constexpr std::array<const char*, 3> kSkies = {"City/Background1.png", "City/Background2.png",
                                               "City/Background3.png"};
constexpr std::array<const char*, 4> kMenFrames = {
    "little_man_in_blue.png", "little_man_in_green.png", "little_man_in_red.png",
    "little_man_in_yellow.png"};

struct Step {
    float dx, dy, t;
};
// The offsets of each walk add up to zero on both axes, so a man who repeats his walk for ever
// comes back to his start and does not drift away. In the first, x goes 30 + 70 + 20 - 95 + 50 -
// 80 - 60 - 5 + 5 + 65 = 0. Keep that sum when changing a step.
const std::array<std::vector<Step>, 5> kWalks = {{
    {{30, 35, 0.5f},
     {70, -60, 0.46f},
     {20, 65, 0.5f},
     {-95, -5, 0.375f},
     {50, -10, 0.29f},
     {-80, -10, 0.33f},
     {-60, -10, 0.46f},
     {-5, -5, 0.2f},
     {5, 10, 0.2f},
     {65, -10, 0.33f}},
    {{-45, -15, 0.45f},
     {-50, 15, 0.25f},
     {30, -30, 0.25f},
     {40, 50, 0.375f},
     {95, -15, 0.75f},
     {30, 15, 0.25f},
     {-35, 10, 0.33f},
     {10, 5, 0.125f},
     {10, -5, 0.125f},
     {-85, -30, 0.625f}},
    {{135, 65, 0.625f},
     {40, -35, 0.2f},
     {-55, -15, 0.2f},
     {-115, 10, 0.66f},
     {-75, -60, 0.29f},
     {-55, 35, 0.25f},
     {-15, -55, 0.25f},
     {100, 45, 0.33f},
     {105, -35, 0.29f},
     {-65, 45, 0.41f}},
    {{-55, 15, 0.41f},
     {130, 30, 0.45f},
     {-25, -35, 0.16f},
     {30, -20, 0.33f},
     {-30, 35, 0.2f},
     {-95, -45, 0.83f},
     {-20, -40, 0.375f},
     {55, 60, 0.29f},
     {10, 0, 0.25f}},
    {{-30, -5, 0.2f},
     {105, -5, 0.41f},
     {45, 35, 0.29f},
     {-170, 5, 0.95f},
     {-45, -45, 0.25f},
     {0, 25, 0.16f},
     {-50, -15, 0.2f},
     {-20, 40, 0.2f},
     {165, -35, 0.83f}},
}};

// What a window wider than the game's view shows beside it: the sky and the ground the view
// shows at its edges, carried on (the colours of the pack's sky pictures and grass, at design
// heights). The menu's sky over its grass; in play each life's sky over the street.
using Stop = Director::SurroundStop;
// Takes red from bits 16-23, green from 8-15 and blue from 0-7, since each cast keeps the low
// byte: 0x5fae40 gives 95, 174, 64. The result is opaque.
constexpr Color4B rgb(uint32_t hex) {
    return {static_cast<uint8_t>(hex >> 16), static_cast<uint8_t>(hex >> 8),
            static_cast<uint8_t>(hex), 255};
}
constexpr float kMenuGrassTop = 150, kPlayGrassTop = 75, kStreetTop = 470;
// Heights rise from the bottom. The one that appears twice ends the grass colour and begins the
// sky colour at the same place, so the two do not blend into each other.
const std::vector<Stop> kMenuSurround = {{0, rgb(0x5fae40)},
                                         {kMenuGrassTop, rgb(0x6cc24a)},
                                         {kMenuGrassTop, rgb(0xdcf1ff)},
                                         {819, rgb(0xa9dcff)},
                                         {2048, rgb(0x5fb6f5)}};
struct SkyColours {
    uint32_t top, middle, bottom;
    float middleAt;  // the middle colour's height, as a fraction of the picture from its top
};
// In the order of kSkies: showSky uses one index for both the picture and these colours.
constexpr std::array<SkyColours, 3> kPlaySkies = {{{0x4aa8f0, 0xb8e4ff, 0xe6f6ff, 0.7f},
                                                   {0x6a5ab0, 0xf09a6a, 0xffd0a0, 0.5f},
                                                   {0x2a1a3a, 0x8a2a3a, 0xe0603a, 0.5f}}};

std::vector<Stop> playSurround(const SkyColours& sky) {
    // Turns a fraction measured from the top into a height measured from the bottom: 0.7 gives
    // about 614, 0.5 gives 1024. It has to stay above kStreetTop (470) for the stops to remain in
    // rising order, so middleAt must be below about 0.77.
    const float middle = 2048 * (1 - sky.middleAt);
    return {
        {0, rgb(0x6cc24a)},          {kPlayGrassTop, rgb(0x6cc24a)}, {kPlayGrassTop, rgb(0x4d576b)},
        {kStreetTop, rgb(0x6b788f)}, {kStreetTop, rgb(sky.bottom)},  {middle, rgb(sky.middle)},
        {2048, rgb(sky.top)}};
}

// Stops what the sprite was doing and plays the named animation on it for ever.
void playForever(Sprite* sprite, const char* animation) {
    // Without this an earlier loop would go on changing the picture beside the new one. It also
    // ends a move that is still under way, leaving the sprite where it had got to.
    sprite->stopAllActions();
    // An animation that is not found leaves the sprite standing still with its present picture.
    if (auto anim = AnimationCache::getInstance().getAnimation(animation)) {
        sprite->runAction(repeatForever(animate(anim)));
    }
}

}  // namespace

// ===== construction =====

City::City(Node* host) : hostLayer(host) {
    // Read once here; the later placements all work from these stored values.
    visibleOrigin = Director::getInstance().getVisibleOrigin();
    visibleSize = Director::getInstance().getVisibleSize();
    const float ox = visibleOrigin.x, oy = visibleOrigin.y, W = visibleSize.width,
                H = visibleSize.height;

    auto skyline = Sprite::createWithSpriteFrameNameOrEmpty("City.png");
    cityBackdrop = skyline.get();
    // The skyline's resting place, to which endGame brings it back.
    skyline->setPosition(ox + 0.5f * W, oy + 0.5f * skyline->getContentSize().height);
    hostLayer->addChild(skyline, 0, "backCity");

    for (size_t i = 0; i < kHouses.size(); ++i) {
        auto house = Sprite::createWithSpriteFrameNameOrEmpty(kHouses[i].frame);
        houses[i] = house.get();
        // Standing on the middle of its base, a house that is scaled up to 1.5 grows upward and
        // keeps its foot on the ground.
        house->setAnchorPoint({0.5f, 0});
        hostLayer->addChild(house, 3, kHouses[i].name);
    }
    const auto size = [&](int i) { return houses[static_cast<size_t>(i)]->getContentSize(); };
    // The H in each height keeps the houses one full view above their resting level, waiting for
    // setHouses to drop them in.
    houses[0]->setPosition(ox + 1.3f * size(0).width, oy + H + 1.4f * size(0).height);
    houses[1]->setPosition(ox + 3.25f * size(1).width, oy + H + 0.65f * size(1).height);
    houses[2]->setPosition(ox + W - 2.3f * size(2).width, oy + H + 1.5f * size(2).height);
    houses[3]->setPosition(ox + W - 1.15f * size(3).width, oy + H + 0.65f * size(3).height);

    // Has to come before the smokes below: their first frames are named after pictures in the
    // sheets loaded here.
    registerAnimations();
    Director::getInstance().setSurround(kMenuSurround);

    for (size_t k = 0; k < smokes.size(); ++k) {
        auto smoke = Sprite::createWithSpriteFrameNameOrEmpty(kSmokeFirstFrames[k]);
        smokes[k] = smoke.get();
        smoke->setAnchorPoint({0.5f, 0});
        // Columns at one to four fifths of the width, parked 1000 units under the view until a
        // change of lives or the end of a game moves them.
        smoke->setPosition(ox + static_cast<float>(k + 1) * W / 5, oy - 1000);
        hostLayer->addChild(smoke, 0, "smoke" + std::to_string(k + 1));
    }

    for (size_t s = 0; s < skies.size(); ++s) {
        auto sky = Sprite::createOrEmpty(kSkies[s]);
        skies[s] = sky.get();
        // Skies start transparent, so the first can already wait in the centre without being seen.
        sky->setOpacity(0);
        sky->setScaleX(120);
        sky->setPosition(s == 0 ? skyCentre() : skyBelow());
        hostLayer->addChild(sky, -3);
    }
}

std::vector<std::string> City::pictureFiles() {
    // The braces choose the vector's range constructor, because iterators over pointers cannot
    // become strings; the result is the three paths and not a list of two items.
    return {kSkies.begin(), kSkies.end()};
}

std::vector<std::string> City::sheetTextures() {
    std::vector<std::string> textures;
    for (const AnimationRow& row : kAnimations) {
        std::string texture = SpriteFrameCache::textureOfSheet(row.sheet);  // sheets share pages
        // A plain search instead of a set, so the textures stay in the order in which the table
        // first needs them.
        if (std::find(textures.begin(), textures.end(), texture) == textures.end()) {
            textures.push_back(std::move(texture));
        }
    }
    return textures;
}

void City::registerAnimations() {
    SpriteFrameCache& frames = SpriteFrameCache::getInstance();
    for (const AnimationRow& row : kAnimations) {
        // The sheet goes in first, so that its frames are known by name when the animation is
        // built from names.
        frames.addSpriteFramesWithFile(row.sheet);
        std::vector<std::string> names;
        for (int i = 1; i <= row.frames; ++i) {
            // The longest name in the table, such as Smoke10001.png, needs 15 bytes with its
            // terminator. A name over 31 characters would be cut short by snprintf and no longer
            // match its frame.
            char name[32];
            std::snprintf(name, sizeof name, row.pattern, i);
            names.emplace_back(name);
        }
        AnimationCache::getInstance().addAnimation(
            Animation::createWithFrameNames(names, kFrameDelay, 1), row.name);
    }
}

Vec2 City::skyCentre() const {
    return {visibleOrigin.x + 0.5f * visibleSize.width,
            visibleOrigin.y + 0.5f * visibleSize.height};
}

// Half a view under the bottom edge, so a picture no taller than the view lies wholly out of
// sight. With the origin at 0 and a height of 2048 the centre is at -1024.
Vec2 City::skyBelow() const {
    return {visibleOrigin.x + 0.5f * visibleSize.width,
            visibleOrigin.y - 0.5f * visibleSize.height};
}

// ===== a run =====

void City::startGame() {
    cityBackdrop->setSpriteFrame("City.png");
    // The rise is relative: from a centre at 0.5 of the picture's height to 1.55. A rate of 0.1
    // makes the curve t to the power 10, so at half time about a thousandth of the way is done and
    // nearly all the movement comes at the end.
    cityBackdrop->runAction(
        easeOut(moveBy(0.5f, {0, 1.05f * cityBackdrop->getContentSize().height}), 0.1f));
    skies[0]->runAction(sequence(place(skyCentre()), fadeIn(0.5f)));
    Director::getInstance().setSurround(playSurround(kPlaySkies[0]));
    setHouses();
    // Lets the next drop to two lives bring out the first pair of townsfolk.
    shownLives = 3;
}

void City::setHouses() {
    const float ox = visibleOrigin.x, oy = visibleOrigin.y, W = visibleSize.width,
                H = visibleSize.height;
    const auto size = [&](int i) { return houses[static_cast<size_t>(i)]->getContentSize(); };
    // Absolute starting places, so whatever offset hideHouses left behind does not build up from
    // game to game.
    houses[0]->setPosition(ox + 1.2f * size(0).width, oy + H + 1.4f * size(0).height);
    houses[1]->setPosition(ox + 3.15f * size(1).width, oy + H + 0.65f * size(1).height);
    houses[2]->setPosition(ox + W - 2.4f * size(2).width, oy + H + 1.5f * size(2).height);
    houses[3]->setPosition(ox + W - 1.25f * size(3).width, oy + H + 0.65f * size(3).height);
    for (Sprite* house : houses) {
        // Falls one view height, bounces up by a twentieth of it and settles: -H + 0.05H - 0.05H =
        // -H, in 0.55 seconds. That cancels the H added above, leaving the first house 1.4 of its
        // own heights above the bottom.
        house->runAction(sequence(moveBy(0.35f, {0, -H}), moveBy(0.1f, {0, 0.05f * H}),
                                  moveBy(0.1f, {0, -0.05f * H})));
    }
}

void City::hideHouses() {
    const float H = visibleSize.height;
    for (const HouseSpot& spot : kHouses) {
        if (Node* house = hostLayer->getChildByName(spot.name)) {
            // A short hop, then a longer drop: the house ends a quarter of the view height below
            // where it stood.
            house->runAction(sequence(moveBy(0.1f, {0, 0.1f * H}), moveBy(0.25f, {0, -0.35f * H})));
        }
    }
}

void City::endGame() {
    const float ox = visibleOrigin.x, oy = visibleOrigin.y, W = visibleSize.width;
    Director::getInstance().setSurround(kMenuSurround);
    // An absolute target, so the skyline comes to rest correctly however far it had risen. The
    // rate of 0.65 starts gently: at half time about 0.34 of the way is covered.
    cityBackdrop->runAction(easeOut(
        moveTo(0.5f, {ox + 0.5f * W, oy + 0.5f * cityBackdrop->getContentSize().height}), 0.65f));
    hideHouses();
    for (Sprite* sky : skies) {
        // The move waits for the fade; the other way round the sky would vanish at once. A sky
        // already transparent passes through this unseen.
        sky->runAction(sequence(fadeOut(0.5f), place(skyBelow())));
    }
    for (size_t k = 0; k < smokes.size(); ++k) {
        stopSmoke(static_cast<int>(k));
        smokes[k]->setPositionY(0);
    }
    removePair(menPairA);
    removePair(menPairB);
}

// ===== lives =====

void City::changeHouses(int lives) {
    switch (lives) {
        case 3:
            showLivesThree();
            break;
        case 2:
            showLivesTwo();
            break;
        case 1:
            showLivesOne();
            break;
        case 0:
            // Restores the houses alone: sky, smoke, people and shownLives stay as they were. The
            // order has no effect on the outcome, since each house is handled by itself.
            showIntactHouses({2, 0, 3, 1});
            break;
        default:
            break;
    }
}

void City::showIntactHouses(const std::array<int, 4>& order) {
    for (int i : order) {
        Sprite* house = houses[static_cast<size_t>(i)];
        // The loop has to end before the picture is set, or its next frame would replace the
        // intact one. This function is also what takes back the damage scale of 1.5.
        house->stopAllActions();
        house->setSpriteFrame(kHouses[static_cast<size_t>(i)].frame);
        house->setScale(1);
    }
}

void City::showLivesThree() {
    showIntactHouses({0, 1, 2, 3});
    cityBackdrop->setSpriteFrame("City.png");
    for (size_t k = 0; k < smokes.size(); ++k) {
        stopSmoke(static_cast<int>(k));
        smokes[k]->setPositionY(0);
    }
    showSky(0);
    // Together with removePair below, this takes back what showLivesTwo brought in.
    hideSky(1);
    removePair(menPairA);
    shownLives = 3;
}

void City::showLivesTwo() {
    // The animation numbers do not follow the pictures: houses[2], intact as House3.png, loops
    // House1.1 here. Go by the index, not by the name.
    loopOnHouse(2, "House1.1", 1.5f);
    loopOnHouse(0, "House2.2", 1.5f);
    loopOnHouse(3, "House2.2", 1.5f);
    loopOnHouse(1, "House3.1", 1.5f);
    cityBackdrop->setSpriteFrame("City2.png");
    for (size_t k = 0; k < smokes.size(); ++k) {
        stopSmoke(static_cast<int>(k));
    }
    const float ox = visibleOrigin.x, W = visibleSize.width;
    smokes[0]->setPositionY(0);
    smokes[2]->setPositionY(0);
    loopSmoke(1, "Smoke2", ox + 3 * W / 5);
    loopSmoke(3, "Smoke4", ox + W / 5);
    // Both neighbours are hidden, so this look can be reached from three lives or, when a life is
    // regained, from one.
    hideSky(0);
    hideSky(2);
    showSky(1);
    // The first pair comes out only on the way down from three lives. Coming back up from one life
    // it is still there, and adding it again would swap the men for new random ones.
    if (shownLives == 3) {
        addPair(menPairA);
    }
    removePair(menPairB);
    shownLives = 2;
}

void City::showLivesOne() {
    // The 0 keeps the scale that showLivesTwo gave the houses.
    loopOnHouse(2, "House1.2", 0);
    loopOnHouse(0, "House2.2", 0);
    loopOnHouse(3, "House2.2", 0);
    loopOnHouse(1, "House3.2", 0);
    cityBackdrop->setSpriteFrame("City3.png");
    const float ox = visibleOrigin.x, W = visibleSize.width;
    loopSmoke(0, "Smoke1", ox + W / 5);
    // Smokes 1 and 3 are only moved: the loops they were given at two lives go on without starting
    // over.
    smokes[1]->setPosition(ox + 2 * W / 5, cityBackdrop->getPositionY());
    loopSmoke(2, "Smoke3", ox + 3 * W / 5);
    smokes[3]->setPosition(ox + 4 * W / 5, cityBackdrop->getPositionY());
    hideSky(1);
    showSky(2);
    // The first pair stays, so there are now four people in the street.
    addPair(menPairB);
    shownLives = 1;
}

// A scale of 0 keeps the house's scale as it is.
void City::loopOnHouse(int house, const char* animation, float scale) {
    Sprite* sprite = houses[static_cast<size_t>(house)];
    if (scale > 0) {
        sprite->setScale(scale);
    }
    playForever(sprite, animation);
}

void City::loopSmoke(int smoke, const char* animation, float x) {
    Sprite* sprite = smokes[static_cast<size_t>(smoke)];
    // The skyline's height is read once, at this moment; the smoke does not follow it afterwards.
    sprite->setPosition(x, cityBackdrop->getPositionY());
    playForever(sprite, animation);
}

// A stopped smoke shows its first frame, which is blank: where it stands still (y = 0, in front
// of the resting skyline) it is not seen.
void City::stopSmoke(int smoke) {
    Sprite* sprite = smokes[static_cast<size_t>(smoke)];
    sprite->stopAllActions();
    sprite->setSpriteFrame(kSmokeFirstFrames[static_cast<size_t>(smoke)]);
}

void City::showSky(int sky) {
    Director::getInstance().setSurround(playSurround(kPlaySkies[static_cast<size_t>(sky)]));
    // Placing comes first, so the sky is already in the centre when it begins to appear. The fade
    // lasts as long as the one in hideSky, so the old and new skies cross over.
    skies[static_cast<size_t>(sky)]->runAction(sequence(place(skyCentre()), fadeIn(0.5f)));
}

void City::hideSky(int sky) {
    skies[static_cast<size_t>(sky)]->runAction(sequence(fadeOut(0.5f), place(skyBelow())));
}

// ===== townsfolk =====

void City::addPair(std::array<Ptr<Sprite>, 2>& pair) {
    for (Ptr<Sprite>& man : pair) {
        // A man still in the slot leaves the host before his pointer is overwritten; otherwise he
        // would walk on with nothing here able to remove him.
        if (man) {
            man->removeFromParent();
        }
        man = addMen();
        hostLayer->addChild(man, 3);
    }
}

void City::removePair(std::array<Ptr<Sprite>, 2>& pair) {
    for (Ptr<Sprite>& man : pair) {
        if (man) {
            man->removeFromParent(true);
            // An empty slot marks the man as gone, so a second call does nothing.
            man.reset();
        }
    }
}

Ptr<Sprite> City::addMen() {
    Random& random = services::random();
    auto man = Sprite::createWithSpriteFrameNameOrEmpty(kMenFrames[0]);
    // Draws colour, house and walk in this order from the shared generator. Changing the order or
    // number of draws changes what a seeded run produces afterwards.
    const int colour = random.uniformInt(1, 4);
    if (colour > 1) {
        man->setSpriteFrame(kMenFrames[static_cast<size_t>(colour - 1)]);
    }
    const Sprite* house = houses[static_cast<size_t>(random.uniformInt(1, 4) - 1)];
    // A fifth of the house's height below its base, in front of the door line: 40 units for a
    // house 200 high.
    man->setPosition(house->getPositionX(),
                     house->getPositionY() - house->getContentSize().height / 5);

    // The waddle: turns of +15, -15, -15, +15 and hops of +5, -5, +5, -5 each add up to zero in
    // 0.3 seconds. It runs beside the walk below, which works because MoveBy adds its offset to
    // whatever else moved the node.
    man->runAction(
        repeatForever(sequence(rotateBy(0.025f, 15), moveBy(0.05f, {0, 5}), rotateBy(0.025f, -15),
                               moveBy(0.05f, {0, -5}), rotateBy(0.025f, -15), moveBy(0.05f, {0, 5}),
                               rotateBy(0.025f, 15), moveBy(0.05f, {0, -5}))));
    std::vector<Ptr<FiniteTimeAction>> walk;
    for (const Step& step : kWalks[static_cast<size_t>(random.uniformInt(1, 5) - 1)]) {
        walk.push_back(moveBy(step.t, {step.dx, step.dy}));
    }
    man->runAction(repeatForever(sequence(std::move(walk))));
    return man;
}
