// The field of play outside the collisions: shots fired, queued and launched; rocks, coin and
// heart bubbles spawned at the pace of the run; shots gone past the top; the field emptied at
// the end of a run.
//
// Drawing: each rock's trail is drawn by one node, before the rocks, all trails together; the
// shots are drawn by another, blue ones then red ones. The trails are still the rocks'
// children and the shots the layer's, so the scene reads as it always does; only the order of
// drawing changes, and a field of thirty rocks and ten shots costs a few draw calls, not one
// or two per rock and per shot.
//
// Sections: drawing the field | a run starts | shots | rocks | bubbles | housekeeping |
//           taking things off the field
#include "game/Playfield.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/Action.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Services.h"
#include "engine/render/DrawContext.h"
#include "engine/render/ParticleSystem.h"
#include "game/ColourTags.h"
#include "game/Difficulty.h"
#include "game/Game.h"
#include "game/Powers.h"
#include "game/RockLooks.h"
#include "game/Tutorial.h"
#include "hero/Hero.h"
#include "services/SoundManager.h"
#include "ui/UIManager.h"

using namespace engine;

namespace {

constexpr int kFieldZ = 1;
constexpr int kShotZ = 0;

// ----- shots -----
// No two shots leave the hero's hands closer together than this.
constexpr float kLaunchSpacing = 0.16f;
constexpr const char* kBlueShotImage = "Gameplay/BlueAttack0001.png";
constexpr const char* kRedShotImage = "Gameplay/RedAttack0001.png";
constexpr const char* kBlueTrailFile = "Gameplay/particle_textureBA.plist";
constexpr const char* kRedTrailFile = "Gameplay/particle_textureRA.plist";
// A shot's hand is this fraction of the figure's width beside its middle.
constexpr float kHandOffset = 0.4f;
// The shot rises a little, widens into a band, then crosses the screen.
constexpr float kRiseTime = 0.15f;
constexpr float kRise = 100;
constexpr float kWidenTime = 0.15f;
constexpr float kWiden = 100;
constexpr float kCrossTime = 3;
// The trail joins the band once it has widened, a little above its middle.
constexpr float kTrailDelay = 0.3f;
constexpr float kTrailAbove = 0.75f;

// ----- rocks -----
constexpr float kRockLeftMargin = 0.15f;
constexpr float kRockSpread = 0.7f;
// Where the colour streak ends: never a fourth rock of one colour in a row.
constexpr int kLongestStreak = 3;

// The trail a rock leaves as it falls.
constexpr const char* kRockTrailImage = "Gameplay/Particle.png";
constexpr Vec2 kRockTrailGravity{0, -300};
constexpr float kRockTrailLife = 0.1f;
constexpr Color4F kBlueTrailStart{0.2f, 0.2f, 0.75f, 0.5f};
constexpr Color4F kRedTrailStart{0.75f, 0.2f, 0.2f, 0.5f};
constexpr Color4F kTrailStartVariance{0, 0, 0, 0.1f};
constexpr Color4F kBlueTrailEnd{0.64f, 0.64f, 1.0f, 1.0f};
constexpr Color4F kRedTrailEnd{1.0f, 0.64f, 0.64f, 1.0f};
constexpr float kRockTrailAngle = 90;
constexpr float kRockTrailAngleVariance = 50;
constexpr float kRockTrailStartSize = 25;
constexpr float kRockTrailEndSize = 15;
constexpr float kRockTrailSpeed = 50;

// ----- bubbles -----
constexpr float kBubbleLeftMargin = 0.075f;
constexpr float kBubbleSpread = 0.85f;
constexpr float kBubbleFall = 7.5f;
constexpr float kBubbleScale = 1.25f;
constexpr float kCoinIntervalLow = 10;
constexpr float kCoinIntervalHigh = 14;
constexpr float kHeartIntervalLow = 10;
constexpr float kHeartIntervalSpread = 15;
// A run's first heart waits less than the later ones; its first rock comes at once.
constexpr float kFirstHeartIntervalLow = 5;
constexpr float kFirstHeartIntervalSpread = 10;
constexpr float kFirstRockInterval = 0.25f;

Random& rng() {
    return services::random();
}

Vec2 centreOf(const Node& node) {
    const Size size = node.getContentSize();
    return {0.5f * size.width, 0.5f * size.height};
}

// Rocks and bubbles enter just above the visible top and fall past the bottom.
Vec2 fallBy(float h, const Node& node) {
    return {0, -(1.5f * h + 2 * node.getContentSize().height)};
}

template <class List>
void eraseNode(List& list, const Node* node) {
    std::erase_if(list, [node](const auto& entry) { return entry.get() == node; });
}

// ===== drawing the field =====

bool isShown(const Node& node) {
    return node.isVisible() && node.getScaleX() != 0 && node.getScaleY() != 0;
}

// What the walk of the scene would pass down to a child of `parent`.
Color4F displayedColour(const Node& node, const Color4F& inherited) {
    const Color3B c = node.getColor();
    return {inherited.r * (c.r / 255.0f), inherited.g * (c.g / 255.0f),
            inherited.b * (c.b / 255.0f), inherited.a * (node.getOpacity() / 255.0f)};
}

// A rock's trail: a child of its rock like any, drawn by RockTrails.
class RockTrail : public ParticleSystem {
public:
    explicit RockTrail(int totalParticles) : ParticleSystem(totalParticles) {}
    void draw(DrawContext&, const Affine&, const Color4F&) override {}
    void drawTrail(DrawContext& context, const Affine& world, const Color4F& color) {
        ParticleSystem::draw(context, world, color);
    }
};

// Draws the trails of every rock in flight, before the rocks themselves.
class RockTrails : public Node {
public:
    explicit RockTrails(const std::vector<Ptr<Sprite>>& rocks) : rocks_(rocks) {}
    void draw(DrawContext& context, const Affine& world, const Color4F& color) override {
        const Affine parentWorld = world * getNodeToParentTransform().inverse();
        for (const Ptr<Sprite>& rock : rocks_) {
            auto* trail = rock->getChildByName<RockTrail>("paritcles");
            if (!trail || !isShown(*rock) || !isShown(*trail) || rock->getParent() != getParent()) {
                continue;
            }
            const Affine rockWorld = parentWorld * rock->getNodeToParentTransform();
            const Color4F rockColour = displayedColour(*rock, color);
            trail->drawTrail(context, rockWorld * trail->getNodeToParentTransform(),
                             displayedColour(*trail, rockColour));
        }
    }

private:
    const std::vector<Ptr<Sprite>>& rocks_;
};

// A shot: a sprite of the layer like any, drawn by Shots.
class Shot : public Sprite {
public:
    void draw(DrawContext&, const Affine&, const Color4F&) override {}
    void drawShot(DrawContext& context, const Affine& world, const Color4F& color) {
        Sprite::draw(context, world, color);
    }
};

// Draws every shot in flight, blue ones first: one picture each.
class Shots : public Node {
public:
    explicit Shots(const std::vector<NodePtr>& shots) : shots_(shots) {}
    void draw(DrawContext& context, const Affine& world, const Color4F& color) override {
        const Affine parentWorld = world * getNodeToParentTransform().inverse();
        for (const int colour : {kBlue, kRed}) {
            for (const NodePtr& node : shots_) {
                auto* shot = dynamic_cast<Shot*>(node.get());
                if (shot && shot->getTag() == colour && isShown(*shot) &&
                    shot->getParent() == getParent()) {
                    shot->drawShot(context, parentWorld * shot->getNodeToParentTransform(),
                                   displayedColour(*shot, color));
                }
            }
        }
    }

private:
    const std::vector<NodePtr>& shots_;
};

// The flower preset with the rock's looks; what is not set here (the spread of life, size and
// speed, the swirl) stays the preset's, which is what leaves a trail behind the falling rock.
Ptr<RockTrail> createRockTrail(const ParticleSystem& flower, const RockLook& look, bool blue) {
    auto trail = std::make_shared<RockTrail>(flower.getTotalParticles());
    trail->setDuration(flower.getDuration());
    trail->setEmitterMode(flower.getEmitterMode());
    trail->setPositionType(flower.getPositionType());
    trail->setSpeedVar(flower.getSpeedVar());
    trail->setRadialAccel(flower.getRadialAccel());
    trail->setRadialAccelVar(flower.getRadialAccelVar());
    trail->setTangentialAccel(flower.getTangentialAccel());
    trail->setTangentialAccelVar(flower.getTangentialAccelVar());
    trail->setLifeVar(flower.getLifeVar());
    trail->setStartSizeVar(flower.getStartSizeVar());
    trail->setEndSizeVar(flower.getEndSizeVar());
    trail->setStartSpin(flower.getStartSpin());
    trail->setStartSpinVar(flower.getStartSpinVar());
    trail->setEndSpin(flower.getEndSpin());
    trail->setEndSpinVar(flower.getEndSpinVar());
    trail->setEndColorVar(flower.getEndColorVar());

    trail->setGravity(kRockTrailGravity);
    trail->setLife(kRockTrailLife);
    if (!trail->setTexture(kRockTrailImage)) {
        engine::log("playfield: \"%s\" cannot be read; rock trails are drawn with a plain dot",
                    kRockTrailImage);
        trail->setTexture(flower.getTexture());
    }
    trail->setStartColor(blue ? kBlueTrailStart : kRedTrailStart);
    trail->setStartColorVar(kTrailStartVariance);
    trail->setEndColor(blue ? kBlueTrailEnd : kRedTrailEnd);
    trail->setAngle(kRockTrailAngle);
    trail->setAngleVar(kRockTrailAngleVariance);
    trail->setBlendAdditive(false);
    trail->setStartSize(kRockTrailStartSize);
    trail->setEndSize(kRockTrailEndSize);
    trail->setEmissionRate(look.trailRate);
    trail->setPosVar(look.trailSpread);
    trail->setSpeed(kRockTrailSpeed);
    return trail;
}

}  // namespace

Playfield::Playfield(Game& owner) : game(owner) {}

std::vector<std::string> Playfield::pictureFiles() {
    return {kBlueShotImage, kRedShotImage, kRockTrailImage};
}

// ===== drawing the field =====

void Playfield::ensureDrawers() {
    // Before any rock and any shot, so that ties of z-order put them first.
    if (!rockTrails) {
        rockTrails = std::make_shared<RockTrails>(meteorits);
        game.addChild(rockTrails, kFieldZ, "rockTrails");
    }
    if (!shotPictures) {
        shotPictures = std::make_shared<Shots>(shots);
        game.addChild(shotPictures, kShotZ, "shotPictures");
    }
}

bool Playfield::isTutorialRunning() const {
    return !game.getTutorial().gates().isOver();
}

// ===== a run starts =====

void Playfield::resetForRun() {
    blueStreak = redStreak = shotCounter = 0;
    coinsCollected = 0;
    coinTimer = heartTimer = meteoritTimer = 0;
    coinInterval = rng().range(kCoinIntervalLow, kCoinIntervalHigh);
    heartInterval = kFirstHeartIntervalLow + kFirstHeartIntervalSpread * rng().uniform01();
    meteoritInterval = kFirstRockInterval;
}

void Playfield::advanceTimers(float dt, int lives) {
    meteoritTimer += dt;
    coinTimer += dt;
    launchTimer += dt;
    if (lives <= 2) {
        heartTimer += dt;
    }
}

void Playfield::restartBubbleTimers() {
    heartTimer = 0;
    coinTimer = 0;
}

// ===== shots =====

void Playfield::fireShot(const std::vector<Touch*>& touches) {
    if (touches.empty() || static_cast<int>(shots.size()) >= kMostShotsInFlight) {
        return;
    }
    const bool red = touches.front()->location.x > 0.5f * game.getContentSize().width;
    if (!game.isAttackEnabled()) {
        return;
    }
    // Once the tutorial is over none of its gates or steps apply; each would read the stored
    // steps again.
    const bool tutorialOn = isTutorialRunning();
    const TutorialStage& tutorial = game.getTutorial().gates();
    if (tutorialOn && (tutorial.singleShotsRefused() ||
                       (red ? tutorial.redShotRefused() : tutorial.blueShotRefused()))) {
        return;
    }
    Hero& hero = game.currentHero();
    if (red) {
        hero.rightShoot();
    } else {
        hero.leftShoot();
    }
    createShot(red);
    if (tutorialOn) {
        if (red) {
            game.getTutorial().onRedShotFired();
        } else {
            game.getTutorial().onBlueShotFired();
        }
    }
    shotCounter += 1;
    SoundManager::getInstance().playShoot();
}

void Playfield::createShot(bool red) {
    const std::string name = std::to_string(shotCounter);
    const char* image = red ? kRedShotImage : kBlueShotImage;
    auto shot = std::make_shared<Shot>();
    if (!shot->setTexture(image)) {
        engine::log("playfield: the shot picture \"%s\" cannot be read; the shot is not seen",
                    image);
    }
    ensureDrawers();
    const Node* figure = game.currentFigure();
    const float x = game.currentHero().getPositionHeroX();
    const float width = figure ? figure->getContentSize().width : 0;
    const float top = figure ? figure->getPositionY() + figure->getContentSize().height : 0;
    shot->setPosition(red ? x + kHandOffset * width : x - kHandOffset * width, top);
    game.addChild(shot, kShotZ, name);
    shot->setTag(red ? kRed : kBlue);
    shots.push_back(shot);
    launchQueue.push_back(shot);

    if (!game.getParticleBatch()) {
        return;
    }
    const char* file = red ? kRedTrailFile : kBlueTrailFile;
    Ptr<ParticleSystem> trail = ParticleSystem::create(file);
    if (!trail) {
        engine::log("playfield: the shot trail \"%s\" cannot be read; the shot flies without one",
                    file);
        return;
    }
    trail->setPositionType(PositionType::Relative);
    // Waits below the screen until the shot has widened into its band.
    trail->setPosition(0.5f * game.getVisibleSize().width, -0.5f * game.getVisibleSize().height);
    game.getParticleBatch()->addChild(trail, kShotZ, name);
}

void Playfield::launchStep() {
    if (launchQueue.empty() || launchTimer <= kLaunchSpacing) {
        return;
    }
    // Every shot taken off the field leaves the queue too; one that has lost its place on the
    // layer some other way is not launched.
    while (!launchQueue.empty() && launchQueue.front()->getParent() != &game) {
        launchQueue.erase(launchQueue.begin());
    }
    if (launchQueue.empty()) {
        return;
    }
    const NodePtr shot = launchQueue.front();
    launchQueue.erase(launchQueue.begin());
    launchTimer = 0;
    launch(shot);
}

void Playfield::launch(const NodePtr& shot) {
    const float h = game.getVisibleSize().height;
    const Vec2 from = shot->getPosition();
    const float height = shot->getContentSize().height;
    shot->runAction(sequence(moveBy(kRiseTime, {0, kRise}), scaleBy(kWidenTime, kWiden, 1),
                             moveBy(kCrossTime, {0, h})));
    // A shot whose trail could not be made flies without one.
    Node* trail = game.getParticleBatch() ? game.getParticleBatch()->getChildByName(shot->getName())
                                          : nullptr;
    if (trail) {
        trail->runAction(sequence(delay(kTrailDelay),
                                  place({from.x, from.y + kTrailAbove * height}),
                                  moveBy(kCrossTime, {0, h})));
    }
}

// ===== rocks =====

bool Playfield::pickBlue() {
    bool blue = rng().uniform01() > 0.5f;
    if (blue) {
        blueStreak += 1;
        if (blueStreak > kLongestStreak) {
            blue = false;
            redStreak = 1;
            blueStreak = 0;
        } else {
            redStreak = 0;
        }
    } else {
        redStreak += 1;
        if (redStreak > kLongestStreak) {
            blue = true;
            blueStreak = 1;
            redStreak = 0;
        } else {
            blueStreak = 0;
        }
    }
    return blue;
}

void Playfield::createMeteorit(float t) {
    bool blue = pickBlue();
    // The tutorial decides the colour of its rocks (and shows its prompt after them); the
    // streaks keep what the draw gave. Once it is over, none of its rules apply.
    const bool tutorialOn = isTutorialRunning();
    if (const int forced = tutorialOn ? game.getTutorial().rockColourOverride() : 0) {
        blue = forced == kBlue;
    }
    Random& rng = ::rng();
    const bool mixedSizes = !tutorialOn || !game.getTutorial().gates().littleRocksOnly();
    const difficulty::RockSize size = difficulty::rockSize(t, mixedSizes, rng);
    const RockLook& look = kRockLooks[static_cast<size_t>(size)];

    ensureDrawers();
    Ptr<Sprite> rock = Sprite::createWithSpriteFrameNameOrEmpty(blue ? kRockLooks[0].blueFrame
                                                                     : kRockLooks[0].redFrame);
    if (size != difficulty::RockSize::Little) {
        rock->setSpriteFrame(std::string(blue ? look.blueFrame : look.redFrame));
    }
    const float ox = game.getVisibleOrigin().x, oy = game.getVisibleOrigin().y;
    const float w = game.getVisibleSize().width, h = game.getVisibleSize().height;
    rock->setPosition(ox + kRockLeftMargin * w + rng.uniform01() * kRockSpread * w,
                      oy + h + rock->getContentSize().height);
    game.addChild(rock, kFieldZ, blue ? look.blueName : look.redName);
    rock->setTag(blue ? kBlue : kRed);

    const float speedOverride = tutorialOn ? game.getTutorial().gates().speedOverride() : 0;
    const float fall = speedOverride > 0 ? speedOverride : difficulty::fallTime(t, rng);
    rock->runAction(moveBy(fall, fallBy(h, *rock)));
    meteorits.push_back(rock);

    if (!flowerPreset) {
        flowerPreset = ParticleSystem::createFlower();
    }
    Ptr<RockTrail> trail = createRockTrail(*flowerPreset, look, blue);
    trail->setPosition(centreOf(*rock));
    rock->addChild(trail, -1, "paritcles");

    Ptr<Sprite> flash = Sprite::createWithSpriteFrameNameOrEmpty("FlashMeteor.png");
    flash->setPosition(centreOf(*rock));
    flash->setScale(0);
    rock->addChild(flash, 0, "flash");
}

// ===== bubbles =====

void Playfield::spawnStep() {
    if (!game.getUIManager()->inGame) {
        return;
    }
    Random& rng = ::rng();
    if (meteoritTimer > meteoritInterval) {
        meteoritTimer = 0;
        meteoritInterval = difficulty::nextMeteoritTime(game.getGameTime(), rng);
        createMeteorit(game.getGameTime());
    }
    // The stored tutorial step is read only when a bubble is due: it costs a settings read.
    const bool coinDue = coinTimer > coinInterval;
    const bool heartDue = heartTimer > heartInterval;
    if (!(coinDue || heartDue) || !game.getTutorial().gates().bubblesAllowed()) {
        return;
    }
    if (coinDue) {
        coinInterval = rng.range(kCoinIntervalLow, kCoinIntervalHigh);
        coinTimer = 0;
        spawnBubble(false);
    }
    if (heartDue) {
        heartInterval = kHeartIntervalLow + kHeartIntervalSpread * rng.uniform01();
        heartTimer = 0;
        spawnBubble(true);
    }
}

void Playfield::spawnBubble(bool heart) {
    Random& rng = ::rng();
    Ptr<Sprite> bubble = Sprite::createWithSpriteFrameNameOrEmpty(heart ? "Heart.png" : "Coin.png");
    const float ox = game.getVisibleOrigin().x, oy = game.getVisibleOrigin().y;
    const float w = game.getVisibleSize().width, h = game.getVisibleSize().height;
    bubble->setPosition(ox + kBubbleLeftMargin * w + rng.uniform01() * kBubbleSpread * w,
                        oy + h + bubble->getContentSize().height);
    game.addChild(bubble, kFieldZ, heart ? "heart" : "coin");
    bubble->runAction(moveBy(kBubbleFall, fallBy(h, *bubble)));
    (heart ? hearts : coins).push_back(bubble);

    const bool red = rng.uniform01() > 0.5f;
    bubble->setTag(red ? kRed : kBlue);
    Ptr<Sprite> skin =
        Sprite::createWithSpriteFrameNameOrEmpty(red ? "BubbleRed.png" : "BubbleBlue.png");
    skin->setPosition(centreOf(*bubble));
    skin->setScale(kBubbleScale);
    bubble->addChild(skin, 0, "bubble");
}

// ===== housekeeping =====

void Playfield::cleanUpShots() {
    const float h = game.getVisibleSize().height;
    std::vector<NodePtr> gone;
    for (const NodePtr& shot : shots) {
        if (shot->getPositionY() > h) {
            gone.push_back(shot);
        }
    }
    for (const NodePtr& shot : gone) {
        removeShot(shot);
    }
}

void Playfield::clearFieldStep() {
    if (!clearField) {
        return;
    }
    for (const auto& rock : std::vector<Ptr<Sprite>>(meteorits)) {
        removeMeteorit(rock);
    }
    for (const auto& coin : std::vector<Ptr<Sprite>>(coins)) {
        removeCoin(coin);
    }
    for (const auto& heart : std::vector<Ptr<Sprite>>(hearts)) {
        removeHeart(heart);
    }
    for (const NodePtr& shot : std::vector<NodePtr>(shots)) {
        removeShot(shot);
    }
    // Nothing of the run that ended may leave the hero's hands in the next one.
    launchQueue.clear();
    game.getPowers().removeWave();
    clearField = false;
}

// ===== taking things off the field =====

void Playfield::removeShot(const NodePtr& shot) {
    if (!shot) {
        return;
    }
    const NodePtr keep = shot;
    if (game.getParticleBatch()) {
        game.getParticleBatch()->removeChildByName(shot->getName(), true);
    }
    shot->removeFromParent(true);
    eraseNode(shots, shot.get());
    eraseNode(launchQueue, shot.get());
}

void Playfield::removeMeteorit(const NodePtr& rock) {
    if (!rock) {
        return;
    }
    const NodePtr keep = rock;
    eraseNode(meteorits, rock.get());
    rock->removeFromParent(true);
}

void Playfield::removeCoin(const NodePtr& coin) {
    if (!coin) {
        return;
    }
    const NodePtr keep = coin;
    eraseNode(coins, coin.get());
    coin->removeFromParent(true);
}

void Playfield::removeHeart(const NodePtr& heart) {
    if (!heart) {
        return;
    }
    const NodePtr keep = heart;
    eraseNode(hearts, heart.get());
    heart->removeFromParent(true);
}
