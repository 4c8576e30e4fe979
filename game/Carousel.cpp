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
constexpr float kMiddleHeight = kMiddleHeroY;
constexpr float kSideHeight = kSideHeroY;
constexpr float kHeightRise = kSideHeight - kMiddleHeight;
// The glide stops when the first hero passes 0.75 w or the last one 0.25 w.
constexpr float kFirstHeroStop = 0.75f;
constexpr float kLastHeroStop = 0.25f;
// The slowest glide: at or below it the glide ends and the line-up snaps.
constexpr int kSlowestGlide = 9;
// The starting value for the nearest-hero search. A hero 1000 points or more from the middle never
// beats it, so if all are that far the current skin stays as it was.
constexpr int kNoneYet = 1000;

}  // namespace

// ===== the look of a hero =====

namespace carousel {

// Linear in the distance: with w = 800 it gives 2 at d = 0, 1.5 at 200 and 1 at 400. Past 800 it
// turns negative.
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

// Works toward 0 from either side: 11 gives 10 and -11 gives -10, but 10 would become 9 and so
// gives 0. An input of 0 also gives 0, which glide() relies on when it stops at an end.
int slowDown(int speed) {
    const int slower = speed > 0 ? speed - 1 : speed + 1;
    return std::abs(slower) > kSlowestGlide ? slower : 0;
}

}  // namespace carousel

Carousel::Carousel(Game& owner) : game(owner) {}

void Carousel::lookAt(size_t slot, float x, float distance) {
    const float w = game.getVisibleSize().width;
    Hero& hero = *game.getHeroes()[slot];
    hero.setScaleHero(carousel::heroScale(distance, w));
    hero.setPositionXY(x, carousel::heroHeight(distance, w));
}

// ===== touches =====

void Carousel::touchesBegan(const Touch& first) {
    touchStart = touchCurrent = first.location;
    // A speed other than 0 means the line-up was still gliding, so the landing finger catches it.
    if (swipeDifference != 0 && game.getUIManager()->mainMenuShown) {
        touchDownSnap();
    }
    lastChosenHero = -1;
}

void Carousel::touchesMoved(const std::vector<Touch*>& touches) {
    drag(touches);
    // Holds glide() off while the finger moves, although drag() has just set a speed.
    touchReleased = false;
    touchCurrent = touches.front()->location;
    // The fraction is dropped first, so 5.9 points still count as a tap and 6 as a drag.
    if (std::abs(static_cast<int>(touchStart.x - touchCurrent.x)) > 5 &&
        game.getUIManager()->mainMenuShown) {
        dragged = true;
    }
}

void Carousel::touchesEnded() {
    if (swipeDifference != 0) {
        // Integer division drops the fraction toward 0 in both directions: 31 becomes 15 and -31
        // becomes -15.
        swipeDifference /= 2;
    }
    touchReleased = true;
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
    UIManager& ui = *game.getUIManager();
    const float ox = game.getVisibleOrigin().x, w = game.getVisibleSize().width;
    if (ui.mainMenuShown && !ui.skinMenuOpen) {
        int best = kNoneYet;
        auto& heroes = game.getHeroes();
        for (size_t i = 0; i < heroes.size(); ++i) {
            heroes[i]->addPositionX(static_cast<float>(step));
            const float x = heroes[i]->getPositionHeroX();
            lookAt(i, x, x - ox - 0.5f * w);
            const int e = carousel::selectionDistance(x, w);
            // On a tie the hero with the lower index stays selected, because only a smaller
            // distance replaces it.
            if (e < best) {
                best = e;
                game.setCurrentSkin(static_cast<int>(i));
                // Each nearer hero comes to the front and sends its neighbours back, including the
                // one raised a step earlier in this loop.
                heroes[i]->setZorder(true);
                if (i > 0) {
                    heroes[i - 1]->setZorder(false);
                }
                if (i + 1 < heroes.size()) {
                    heroes[i + 1]->setZorder(false);
                }
            }
            // Remembering the last hero keeps the sound from repeating on every move event while
            // the same hero stays near the middle.
            if (e < carousel::kChooseDistanceDrag && lastChosenHero != static_cast<int>(i)) {
                lastChosenHero = static_cast<int>(i);
                SoundManager::getInstance().playChooseHero();
            }
        }
    }
    if (!ui.inGame && ui.mainMenuShown) {
        // The sign is opposite to step: a finger moving 12 points right stores -12. glide()
        // subtracts it, so the heroes keep going right.
        swipeDifference = static_cast<int>(std::trunc(first.previousLocation.x - first.location.x));
    }
}

// ===== glide =====

void Carousel::glide() {
    UIManager& ui = *game.getUIManager();
    auto& heroes = game.getHeroes();
    if (swipeDifference == 0 || !touchReleased || ui.inGame || !ui.menuInputEnabled ||
        heroes.empty()) {
        return;
    }
    differenceSwipe = swipeDifference;

    const float ox = game.getVisibleOrigin().x, w = game.getVisibleSize().width;
    if (heroes.front()->getPositionHeroX() > kFirstHeroStop * w ||
        heroes.back()->getPositionHeroX() < kLastHeroStop * w) {
        // The frame still runs to its end: the loop moves nobody but finds the nearest hero,
        // slowDown(0) gives 0, and the snap follows at once.
        swipeDifference = 0;
    }

    int best = kNoneYet;
    for (size_t i = 0; i < heroes.size(); ++i) {
        heroes[i]->addPositionX(static_cast<float>(-swipeDifference));
        const float x = heroes[i]->getPositionHeroX();
        lookAt(i, x, carousel::truncatedDistance(x - ox - 0.5f * w));
        const int e = carousel::selectionDistance(x, w);
        if (e < best) {
            best = e;
            game.setCurrentSkin(static_cast<int>(i));
        }
        if (e < carousel::kChooseDistanceGlide && lastChosenHero != static_cast<int>(i)) {
            lastChosenHero = static_cast<int>(i);
            SoundManager::getInstance().playChooseHero();
        }
    }

    // A glide at speed 12 moves the heroes 12, 11 and 10 points in three frames, then snaps, since
    // the next speed would be 9.
    const int next = carousel::slowDown(swipeDifference);
    if (next != 0) {
        swipeDifference = next;
        return;
    }
    stopGlide();
    dragged = false;
    // Must come after the loop, which has just chosen the current skin that the snap brings to the
    // middle.
    releaseSnap();
}

void Carousel::stopGlide() {
    swipeDifference = 0;
    differenceSwipe = 0;
}

// ===== snaps =====

void Carousel::snapTo(float selectedY) {
    auto& heroes = game.getHeroes();
    const int selected = game.getCurrentSkin();
    if (selected < 0 || selected >= static_cast<int>(heroes.size())) {
        return;
    }
    const float ox = game.getVisibleOrigin().x, oy = game.getVisibleOrigin().y,
                w = game.getVisibleSize().width;
    // Read before any action starts, so every hero gets the same sideways shift and the spacing is
    // kept. With ox = 0, w = 800 and cx = 430, the others all move by -30 while the selected one
    // goes to 400.
    const float cx = heroes[static_cast<size_t>(selected)]->getPositionHeroX();
    for (size_t i = 0; i < heroes.size(); ++i) {
        if (static_cast<int>(i) == selected) {
            continue;
        }
        Hero& hero = *heroes[i];
        // The x part is shared, but the y part is worked out for each hero, so all of them end at
        // the side height wherever they stood.
        const Vec2 shift{ox + 0.5f * w - cx, oy + kSideHeight - hero.getPositionHeroY()};
        hero.runTwoActionHero(moveBy(kSnapTime, shift), scaleTo(kSnapTime, kSideScale));
    }
    heroes[static_cast<size_t>(selected)]->runTwoActionHero(
        moveTo(kSnapTime, {ox + 0.5f * w, selectedY}), scaleTo(kSnapTime, kMiddleScale));
}

void Carousel::releaseSnap() {
    auto& heroes = game.getHeroes();
    const int selected = game.getCurrentSkin();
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
    dragged = false;
    SoundManager::getInstance().playChooseHero();
}

void Carousel::touchDownSnap() {
    // The speed must be 0 before the snap: touchReleased may still be true from the last touch,
    // and glide() would go on moving the heroes against the snap's actions.
    stopGlide();
    snapTo(game.getVisibleOrigin().y + kMiddleHeight);
}
