// The two power glows beside the hero, the two halves of the super-power crown, and the
// super power: its release and the wave's sweep up the screen.
//
// Sections: the four sprites | the charge | release | the wave
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/Action.h"
#include "engine/core/Log.h"
#include "engine/render/Animation.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "game/Game.h"
#include "game/Playfield.h"
#include "game/Powers.h"
#include "game/Tutorial.h"
#include "hero/Hero.h"
#include "progress/HalvornStore.h"
#include "progress/Missions.h"
#include "progress/Wallet.h"
#include "services/SoundManager.h"
#include "ui/Hud.h"
#include "ui/UIManager.h"

using namespace engine;

namespace {

// No pointer to the wave is kept. isWaveFlying, waveEffects, deleteBooster and the trail's
// callback look it up by this name among the game's children, so the node must carry it from
// launch to removal.
constexpr const char* kWave = "boosterAttack";
constexpr const char* kWaveParticles = "boosterParticles";
const std::string kPointItem{HalvornStore::kPoint};
// The wave rises the screen's height this long.
constexpr float kWaveFlight = 3.0f;

// Frame numbers start at 1 and the pattern takes exactly one int: "BluePower00%02d.png" with a
// count of 11 gives BluePower0001.png to BluePower0011.png, and at 0.05 s a frame one round lasts
// 0.55 s.
Ptr<Animation> numberedAnimation(const char* pattern, int count, float delay) {
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) {
        // A name longer than 39 characters would be cut short and so ask for another frame; the
        // patterns used here give 17 at most.
        char name[40];
        std::snprintf(name, sizeof name, pattern, i);
        names.emplace_back(name);
    }
    return Animation::createWithFrameNames(names, delay);
}

// Run this before making a sprite or animation from the sheet, since those find their frames by
// name in the shared cache.
void registerSheet(const char* plist, const char* texture) {
    SpriteFrameCache::getInstance().addSpriteFramesWithFile(
        plist, TextureCache::getInstance().addImage(texture));
}

}  // namespace

Powers::Powers(Game& owner) : game(owner) {}

// The hero's size and height are read afresh at each call, so another hero gives another place.
// With a visible width of 640 from origin 0 and a hero 200 wide, x is 320 - 70 = 250; the red glow
// mirrors it at 390.
Vec2 Powers::bluePowerPosition() const {
    const Hero& hero = game.currentHero();
    return {
        game.getVisibleOrigin().x + 0.5f * game.getVisibleSize().width - 0.35f * hero.getWidth(),
        game.getVisibleOrigin().y + hero.getPositionHeroY() - 0.3f * hero.getHeight()};
}

Vec2 Powers::redPowerPosition() const {
    const Hero& hero = game.currentHero();
    return {
        game.getVisibleOrigin().x + 0.5f * game.getVisibleSize().width + 0.35f * hero.getWidth(),
        game.getVisibleOrigin().y + hero.getPositionHeroY() - 0.3f * hero.getHeight()};
}

// Both halves are placed with the left piece's size; side is -1 for the left, +1 for the right.
Vec2 Powers::crownPosition(float side) const {
    const Hero& hero = game.currentHero();
    // The left half must exist by now, so setPowers creates it before asking for either position.
    // For a piece 100 wide and a screen middle of 320, the halves stand at 270 and 370, exactly
    // one width apart.
    const Size crown = superPowerL->getContentSize();
    return {
        game.getVisibleOrigin().x + 0.5f * game.getVisibleSize().width + side * 0.5f * crown.width,
        game.getVisibleOrigin().y + hero.getHeight() + 0.5f * crown.height};
}

void Powers::setPowers() {
    registerSheet("Gameplay/BluePower.plist", "Gameplay/BluePower.png");
    bluePower = Sprite::createWithSpriteFrameNameOrEmpty("BluePower0001.png");
    bluePower->setPosition(bluePowerPosition());
    game.addChild(bluePower, 5, "bluePower");
    bluePower->runAction(
        repeatForever(animate(numberedAnimation("BluePower00%02d.png", 11, 0.05f))));
    // The endless animation goes on running at zero opacity, so raising the opacity is enough to
    // show the glow in motion.
    bluePower->setOpacity(0);

    registerSheet("Gameplay/RedPower.plist", "Gameplay/RedPower.png");
    redPower = Sprite::createWithSpriteFrameNameOrEmpty("RedPower0001.png");
    redPower->setPosition(redPowerPosition());
    game.addChild(redPower, 5, "redPower");
    redPower->runAction(repeatForever(animate(numberedAnimation("RedPower00%02d.png", 11, 0.05f))));
    redPower->setOpacity(0);

    registerSheet("SuperPower/SuperPower.plist", "SuperPower/SuperPower.png");
    superPowerL = Sprite::createWithSpriteFrameNameOrEmpty("SuperPower0001.png");
    superPowerL->setPosition(crownPosition(-1));
    game.addChild(superPowerL, 3, "superPowerL");
    superPowerL->setScale(1, 1);
    superPowerR = Sprite::createWithSpriteFrameNameOrEmpty("SuperPower0001.png");
    superPowerR->setPosition(crownPosition(1));
    game.addChild(superPowerR, 3, "superPowerR");
    // The negative x scale mirrors the picture, so one frame serves both halves.
    superPowerR->setScale(-1, 1);
}

// Needs the sprites from setPowers, and must run again whenever the current hero changes, because
// all four places derive from the hero's measurements.
void Powers::setPowerPosition() {
    bluePower->setPosition(bluePowerPosition());
    redPower->setPosition(redPowerPosition());
    superPowerL->setPosition(crownPosition(-1));
    superPowerR->setPosition(crownPosition(1));
}

// ===== the charge =====

void Powers::resetCharge() {
    charge = 0;
    game.getUIManager()->hud().showCharge(charge);
}

void Powers::addCharge() {
    // Nothing caps the count, so it can pass the full mark when more rocks fall before the
    // release; isCharged therefore tests with "at least" rather than equality.
    charge += 1;
    game.getUIManager()->hud().showCharge(charge);
}

void Powers::fillCharge() {
    charge = Hud::kBoosterFull;
    game.getUIManager()->hud().tutorialStep8();
}

// Ends at zero like resetCharge, but the HUD fades the bar out instead of redrawing it at zero.
void Powers::spendCharge() {
    charge = 0;
    game.getUIManager()->hud().boosterFadeOut();
}

bool Powers::isCharged() const {
    return charge >= Hud::kBoosterFull;
}

// ===== release =====

void Powers::release() {
    // Checked before anything changes: without a figure the charge stays whole and superShotFired
    // is untouched, so the release costs nothing.
    const Node* figure = game.currentFigure();
    if (!figure) {
        engine::log("powers: the hero's figure is missing; the super power is not released");
        return;
    }
    launchWave(*figure);
    spendCharge();
    // Stays set until the next onTouchDown, so that the lift of the same touch can still see it.
    superShotFired = true;
    launchWaveParticles(*figure);
    game.getTutorial().onSuperPowerReleased();
    SoundManager::getInstance().playSuperShoot();
}

void Powers::launchWave(const Node& figure) {
    auto wave = Sprite::createWithSpriteFrameNameOrEmpty("Wave.png");
    wave->setPosition(
        game.getVisibleOrigin().x + 0.5f * game.getVisibleSize().width,
        game.getVisibleOrigin().y + figure.getPositionY() + figure.getContentSize().height);
    wave->setScale(0.15f);
    game.addChild(wave, 0, kWave);
    // The flight lasts 0.15 + 0.15 + 3 = 3.3 s: a rise of 100, growth to full size, then one
    // screen height. The closing callback takes the wave off the layer, which is also what makes
    // isWaveFlying false.
    wave->runAction(sequence(moveBy(0.15f, {0, 100}), scaleTo(0.15f, 1),
                             moveBy(kWaveFlight, {0, game.getVisibleSize().height}),
                             callFunc([this] { deleteBooster(); })));
}

void Powers::launchWaveParticles(const Node& figure) {
    auto trail = ParticleSystem::create("Gameplay/particle_textureSA.plist");
    if (!trail) {
        return;  // the loader has said which file; the wave flies without its trail
    }
    const float w = game.getVisibleSize().width, h = game.getVisibleSize().height;
    trail->setPositionType(PositionType::Relative);
    trail->setPosition(0.5f * w,
                       -(figure.getPositionY() + 0.75f * figure.getContentSize().height + 80));
    // Hidden until it joins the wave, so it never shows where it was first put.
    trail->setVisible(false);
    game.getParticleBatch()->addChild(trail, 0, kWaveParticles);
    trail->setEndColor({1, 1, 1, 1});
    // A plain pointer is enough because the action belongs to the trail itself; an owning one
    // would have the trail hold itself through its own action.
    ParticleSystem* self = trail.get();
    // The 0.3 s wait equals the wave's rise and growth (0.15 + 0.15), and the last move has the
    // same length and distance as the wave's, so the two stay together. Change these timings in
    // both places.
    trail->runAction(sequence(delay(0.3f), callFunc([this, self] {
                                  if (const Node* wave = game.getChildByName(kWave)) {
                                      self->setPosition(wave->getPositionX(),
                                                        wave->getPositionY() +
                                                            1.1f * wave->getContentSize().height);
                                  }
                                  self->setVisible(true);
                              }),
                              moveBy(kWaveFlight, {0, h})));
}

void Powers::deleteBooster() {
    game.removeChildByName(kWave, true);
    if (game.getParticleBatch()) {
        game.getParticleBatch()->removeChildByName(kWaveParticles, true);
    }
}

void Powers::removeWave() {
    deleteBooster();
}

bool Powers::isWaveFlying() const {
    // The scene itself is the state, so there is no separate flag to keep in step when the wave is
    // removed.
    return game.getChildByName(kWave) != nullptr;
}

// ===== the wave =====

void Powers::waveEffects() {
    const Node* wave = game.getChildByName(kWave);
    // After the last life nothing more is scored or collected, even in the same frame.
    if (!wave || !game.getUIManager()->inGame) {
        return;
    }
    waveHitsRock(*wave);
    waveCollectsHeart(*wave);
    waveCollectsCoin(*wave);
}

void Powers::waveHitsRock(const Node& wave) {
    std::vector<Ptr<Sprite>>& rocks = game.getPlayfield().getMeteorits();
    const Rect reach = wave.getBoundingBox();
    // Takes the first rock in list order, not the nearest. If two overlap the wave, one goes this
    // frame and the other can go on the next.
    const auto hit = std::find_if(rocks.begin(), rocks.end(), [&](const Ptr<Sprite>& rock) {
        return rock->getBoundingBox().intersectsRect(reach);
    });
    if (hit == rocks.end()) {
        return;
    }
    // An owning copy, so the rock and the name read from it outlast its removal from both the
    // scene and the list.
    const Ptr<Sprite> rock = *hit;
    Wallet& wallet = Wallet::getInstance();
    wallet.giveItem(kPointItem, 1);
    // Rocks the wave destroys score, but do not charge the next super power.
    game.getUIManager()->hud().setScore(wallet.getItemBalance(kPointItem));
    const std::string& name = rock->getName();
    // These are the red names of kRockLooks; any other name counts as blue, so a new red look must
    // be added here too.
    if (name == "lrr" || name == "mrr" || name == "brr") {
        game.getMissions()->addRedRock();
    } else {
        game.getMissions()->addBlueRock();
    }
    rock->removeFromParent(true);
    // The iterator is still good only because nothing has added to or removed from the list since
    // the search.
    rocks.erase(hit);
    SoundManager::getInstance().playStoneDistracion();
}

bool Powers::waveMeetsBubble(const Node& wave, const Sprite& bubble) const {
    const float height = bubble.getContentSize().height;
    // Zero when the wave's position is level with one bubble height below the bubble's position.
    // The wave moves in steps, so a band is accepted instead of an exact match.
    const float gap = wave.getPositionY() - (bubble.getPositionY() - height);
    // The fraction is dropped before comparing: for a height of 90 the limit is 22.5, so a gap of
    // 22.9 counts as 22 and passes, while 23 fails. A bubble whose tag is zero or less is passed
    // over, and with the hero's Y at 100 a bubble must be above 400.
    return bubble.getTag() > 0 && std::abs(std::trunc(gap)) < 0.25f * height &&
           bubble.getPositionY() > game.currentHero().getPositionHeroY() + 300;
}

void Powers::waveCollectsHeart(const Node& wave) {
    std::vector<Ptr<Sprite>>& hearts = game.getPlayfield().getHearts();
    const auto met = std::find_if(hearts.begin(), hearts.end(), [&](const Ptr<Sprite>& heart) {
        return waveMeetsBubble(wave, *heart);
    });
    if (met != hearts.end()) {
        // Passes a copy, because the parameter is a reference: bound to the list's own element, it
        // would change or dangle if that element were erased during the call.
        game.getPlayfield().collectHeart(Ptr<Sprite>(*met));
    }
}

void Powers::waveCollectsCoin(const Node& wave) {
    std::vector<Ptr<Sprite>>& coins = game.getPlayfield().getCoins();
    const auto met = std::find_if(coins.begin(), coins.end(), [&](const Ptr<Sprite>& coin) {
        return waveMeetsBubble(wave, *coin);
    });
    if (met != coins.end()) {
        // Copied for the same reason as the heart.
        game.getPlayfield().collectCoin(Ptr<Sprite>(*met));
    }
}
