// The hero line-up in the main menu: drag (touches moved), glide (frame update) and the snaps.
//
// Sections: the look of a hero | drag | glide | snaps
#include "game/Carousel.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/Action.h"
#include "game/Game.h"
#include "hero/Hero.h"
#include "services/SoundManager.h"
#include "ui/UIManager.h"

using namespace engine;

namespace {

constexpr float kSnapTime = 0.1f;
constexpr float kMiddleScale = 2;
constexpr float kSideScale = 1;
constexpr float kMiddleHeight = 375;
constexpr float kSideHeight = 500;
constexpr float kHeightRise = kSideHeight - kMiddleHeight;
// The glide stops when the first hero passes 0.75 w or the last one 0.25 w.
constexpr float kFirstHeroStop = 0.75f;
constexpr float kLastHeroStop = 0.25f;
// The slowest glide: at or below it the glide ends and the line-up snaps.
constexpr int kSlowestGlide = 9;
constexpr int kNoneYet = 1000;

}  // namespace

// ===== the look of a hero =====

namespace carousel {

float heroScale(float d, float w) {
    return kMiddleScale - std::fabs(d) / (0.5f * w);
}

float heroHeight(float d, float w) {
    return kMiddleHeight + kHeightRise * std::fabs(d) / (0.5f * w);
}

float truncatedDistance(float d) {
    return std::fabs(std::trunc(d));
}

int selectionDistance(float x, float w) {
    return std::abs(static_cast<int>(std::trunc(x - 0.5f * w)));
}

int slowDown(int speed) {
    const int slower = speed > 0 ? speed - 1 : speed + 1;
    return std::abs(slower) > kSlowestGlide ? slower : 0;
}

}  // namespace carousel

Carousel::Carousel(Game& owner) : game(owner) {}

void Carousel::lookAt(size_t slot, float x, float distance) {
    const float w = game.visibleSize.width;
    Hero& hero = *game.heroes[slot];
    hero.setScaleHero(carousel::heroScale(distance, w));
    hero.setPositionXY(x, carousel::heroHeight(distance, w));
}

// ===== drag =====

void Carousel::drag(const std::vector<Touch*>& touches) {
    if (touches.empty()) {
        return;
    }
    const Touch& first = *touches.front();
    int step = 0;
    for (const Touch* touch : touches) {
        if (touch->id == 0) {
            step = static_cast<int>(std::trunc(first.location.x - first.previousLocation.x));
            break;
        }
    }
    UIManager& ui = *game.uiManager;
    const float ox = game.visibleOrigin.x, w = game.visibleSize.width;
    if (ui.mainMenuShown && !ui.skinMenuOpen) {
        int best = kNoneYet;
        auto& heroes = game.heroes;
        for (size_t i = 0; i < heroes.size(); ++i) {
            heroes[i]->addPositionX(static_cast<float>(step));
            const float x = heroes[i]->getPositionHeroX();
            lookAt(i, x, x - ox - 0.5f * w);
            const int e = carousel::selectionDistance(x, w);
            if (e < best) {
                best = e;
                Hero::currentSkin = static_cast<int>(i);
                heroes[i]->setZorder(true);
                if (i > 0) {
                    heroes[i - 1]->setZorder(false);
                }
                if (i + 1 < heroes.size()) {
                    heroes[i + 1]->setZorder(false);
                }
            }
            if (e < carousel::kChooseDistanceDrag && game.lastChosenHero != static_cast<int>(i)) {
                game.lastChosenHero = static_cast<int>(i);
                SoundManager::getInstance().playChooseHero();
            }
        }
    }
    if (!ui.inGame && ui.mainMenuShown) {
        game.swipeDifference =
            static_cast<int>(std::trunc(first.previousLocation.x - first.location.x));
    }
}

// ===== glide =====

void Carousel::glide() {
    UIManager& ui = *game.uiManager;
    auto& heroes = game.heroes;
    if (game.swipeDifference == 0 || !game.touchReleased || ui.inGame || !ui.menuInputEnabled ||
        heroes.empty()) {
        return;
    }
    ui.setDifferenceSwipe(game.swipeDifference);

    const float ox = game.visibleOrigin.x, w = game.visibleSize.width;
    if (heroes.front()->getPositionHeroX() > kFirstHeroStop * w ||
        heroes.back()->getPositionHeroX() < kLastHeroStop * w) {
        game.swipeDifference = 0;
    }

    int best = kNoneYet;
    for (size_t i = 0; i < heroes.size(); ++i) {
        heroes[i]->addPositionX(static_cast<float>(-game.swipeDifference));
        const float x = heroes[i]->getPositionHeroX();
        lookAt(i, x, carousel::truncatedDistance(x - ox - 0.5f * w));
        const int e = carousel::selectionDistance(x, w);
        if (e < best) {
            best = e;
            Hero::currentSkin = static_cast<int>(i);
        }
        if (e < carousel::kChooseDistanceGlide && game.lastChosenHero != static_cast<int>(i)) {
            game.lastChosenHero = static_cast<int>(i);
            SoundManager::getInstance().playChooseHero();
        }
    }

    const int next = carousel::slowDown(game.swipeDifference);
    if (next != 0) {
        game.swipeDifference = next;
        return;
    }
    stopGlide();
    game.dragged = false;
    releaseSnap();
}

void Carousel::stopGlide() {
    game.swipeDifference = 0;
    game.uiManager->setDifferenceSwipe(0);
}

// ===== snaps =====

void Carousel::snapTo(float selectedY) {
    auto& heroes = game.heroes;
    const int selected = Hero::currentSkin;
    if (selected < 0 || selected >= static_cast<int>(heroes.size())) {
        return;
    }
    const float ox = game.visibleOrigin.x, oy = game.visibleOrigin.y, w = game.visibleSize.width;
    const float cx = heroes[static_cast<size_t>(selected)]->getPositionHeroX();
    for (size_t i = 0; i < heroes.size(); ++i) {
        if (static_cast<int>(i) == selected) {
            continue;
        }
        Hero& hero = *heroes[i];
        const Vec2 shift{ox + 0.5f * w - cx, oy + kSideHeight - hero.getPositionHeroY()};
        hero.runTwoActionHero(moveBy(kSnapTime, shift), scaleTo(kSnapTime, kSideScale));
    }
    heroes[static_cast<size_t>(selected)]->runTwoActionHero(
        moveTo(kSnapTime, {ox + 0.5f * w, selectedY}), scaleTo(kSnapTime, kMiddleScale));
}

void Carousel::releaseSnap() {
    auto& heroes = game.heroes;
    const int selected = Hero::currentSkin;
    if (selected < 0 || selected >= static_cast<int>(heroes.size())) {
        return;
    }
    // The height in the middle is not offset by the visible origin here (it is after a
    // touch-down snap); on the screens we lay out oy is 0 or close to it.
    snapTo(kMiddleHeight);
    const auto slot = static_cast<size_t>(selected);
    heroes[slot]->setZorder(true);
    if (slot > 0) {
        heroes[slot - 1]->setZorder(false);
    }
    if (slot + 1 < heroes.size()) {
        heroes[slot + 1]->setZorder(false);
    }
    game.dragged = false;
    SoundManager::getInstance().playChooseHero();
}

void Carousel::touchDownSnap() {
    stopGlide();
    snapTo(game.visibleOrigin.y + kMiddleHeight);
}
