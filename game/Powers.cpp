// The two power glows beside the hero and the two halves of the super-power crown.
#include <cstdio>

#include "engine/core/Action.h"
#include "engine/render/Animation.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "game/Game.h"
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

Vec2 Game::bluePowerPosition() const {
    const Hero& hero = *heroes[static_cast<size_t>(Hero::currentSkin)];
    return {visibleOrigin.x + 0.5f * visibleSize.width - 0.35f * hero.getWidth(),
            visibleOrigin.y + hero.getPositionHeroY() - 0.3f * hero.getHeight()};
}

Vec2 Game::redPowerPosition() const {
    const Hero& hero = *heroes[static_cast<size_t>(Hero::currentSkin)];
    return {visibleOrigin.x + 0.5f * visibleSize.width + 0.35f * hero.getWidth(),
            visibleOrigin.y + hero.getPositionHeroY() - 0.3f * hero.getHeight()};
}

void Game::setPowers() {
    registerSheet("Gameplay/BluePower.plist", "Gameplay/BluePower.png");
    bluePower = Sprite::createWithSpriteFrameNameOrEmpty("BluePower0001.png");
    bluePower->setPosition(bluePowerPosition());
    addChild(bluePower, 5, "bluePower");
    bluePower->runAction(repeatForever(animate(numberedAnimation("BluePower00%02d.png", 11, 0.05f))));
    bluePower->setOpacity(0);

    registerSheet("Gameplay/RedPower.plist", "Gameplay/RedPower.png");
    redPower = Sprite::createWithSpriteFrameNameOrEmpty("RedPower0001.png");
    redPower->setPosition(redPowerPosition());
    addChild(redPower, 5, "redPower");
    redPower->runAction(repeatForever(animate(numberedAnimation("RedPower00%02d.png", 11, 0.05f))));
    redPower->setOpacity(0);

    registerSheet("SuperPower/SuperPower.plist", "SuperPower/SuperPower.png");
    const Hero& hero = *heroes[static_cast<size_t>(Hero::currentSkin)];
    superPowerL = Sprite::createWithSpriteFrameNameOrEmpty("SuperPower0001.png");
    const Size crown = superPowerL->getContentSize();
    const float cx = visibleOrigin.x + 0.5f * visibleSize.width;
    const float cy = visibleOrigin.y + hero.getHeight() + 0.5f * crown.height;
    superPowerL->setPosition(cx - 0.5f * crown.width, cy);
    addChild(superPowerL, 3, "superPowerL");
    superPowerL->setScale(1, 1);
    superPowerR = Sprite::createWithSpriteFrameNameOrEmpty("SuperPower0001.png");
    superPowerR->setPosition(cx + 0.5f * crown.width, cy);
    addChild(superPowerR, 3, "superPowerR");
    superPowerR->setScale(-1, 1);
}
