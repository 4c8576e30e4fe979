// The two power glows beside the hero and the two halves of the super-power crown.
#include <cstdio>

#include "engine/core/Action.h"
#include "engine/render/Animation.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "game/Game.h"
#include "game/Powers.h"
#include "hero/Hero.h"

using namespace engine;

namespace {

Ptr<Animation> numberedAnimation(const char* pattern, int count, float delay) {
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) {
        char name[40];
        std::snprintf(name, sizeof name, pattern, i);
        names.emplace_back(name);
    }
    return Animation::createWithFrameNames(names, delay);
}

void registerSheet(const char* plist, const char* texture) {
    SpriteFrameCache::getInstance().addSpriteFramesWithFile(plist, TextureCache::getInstance().addImage(texture));
}

}  // namespace

Powers::Powers(Game& owner) : game(owner) {}

Vec2 Powers::bluePowerPosition() const {
    const Hero& hero = game.currentHero();
    return {game.visibleOrigin.x + 0.5f * game.visibleSize.width - 0.35f * hero.getWidth(),
            game.visibleOrigin.y + hero.getPositionHeroY() - 0.3f * hero.getHeight()};
}

Vec2 Powers::redPowerPosition() const {
    const Hero& hero = game.currentHero();
    return {game.visibleOrigin.x + 0.5f * game.visibleSize.width + 0.35f * hero.getWidth(),
            game.visibleOrigin.y + hero.getPositionHeroY() - 0.3f * hero.getHeight()};
}

// Both halves are placed with the left piece's size; side is -1 for the left, +1 for the right.
Vec2 Powers::crownPosition(float side) const {
    const Hero& hero = game.currentHero();
    const Size crown = superPowerL->getContentSize();
    return {game.visibleOrigin.x + 0.5f * game.visibleSize.width + side * 0.5f * crown.width,
            game.visibleOrigin.y + hero.getHeight() + 0.5f * crown.height};
}

void Powers::setPowers() {
    registerSheet("Gameplay/BluePower.plist", "Gameplay/BluePower.png");
    bluePower = Sprite::createWithSpriteFrameNameOrEmpty("BluePower0001.png");
    bluePower->setPosition(bluePowerPosition());
    game.addChild(bluePower, 5, "bluePower");
    bluePower->runAction(repeatForever(animate(numberedAnimation("BluePower00%02d.png", 11, 0.05f))));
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
    superPowerR->setScale(-1, 1);
}

void Powers::setPowerPosition() {
    bluePower->setPosition(bluePowerPosition());
    redPower->setPosition(redPowerPosition());
    superPowerL->setPosition(crownPosition(-1));
    superPowerR->setPosition(crownPosition(1));
}

void Powers::release() {}
void Powers::waveEffects() {}
