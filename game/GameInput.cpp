// Touches and the back key as they reach the game layer (menus above it take their own taps).
#include <cmath>
#include <cstdlib>

#include "engine/core/Director.h"
#include "engine/core/Services.h"
#include "game/Game.h"
#include "hero/Hero.h"
#include "progress/Storage.h"
#include "services/SoundManager.h"
#include "ui/UIManager.h"

using namespace engine;

namespace {
bool tutorialStepDone(int step) { return services::settings().getBool(storage_keys::tutorialStep(step), false); }
}  // namespace

void Game::onTouchesBegan(const std::vector<Touch*>& touches) {
    if (!inputEnabled || !uiManager->gameTouchEnabled || touches.empty()) {
        return;
    }
    const float middle = visibleOrigin.x + visibleSize.width * 0.5f;
    for (const Touch* touch : touches) {
        if (touch->location.x < middle) {
            leftTouched = true;
        } else {
            rightTouched = true;
        }
    }
    if (tutorialStepDone(1)) {
        touchStart = touchCurrent = touches.front()->location;
        superShotFired = false;
        lastChosenHero = -1;
    }
}

void Game::onTouchesMoved(const std::vector<Touch*>& touches) {
    if (!tutorialStepDone(1) || !inputEnabled || !uiManager->gameTouchEnabled || touches.empty()) {
        return;
    }
    touchReleased = false;
    touchCurrent = touches.front()->location;
    if (std::abs(static_cast<int>(touchStart.x - touchCurrent.x)) > 5 && uiManager->mainMenuShown) {
        dragged = true;
    }
}

void Game::onTouchesEnded(const std::vector<Touch*>&) {
    if (!inputEnabled || !uiManager->gameTouchEnabled) {
        return;
    }
    if (swipeDifference != 0) {
        swipeDifference /= 2;
    }
    touchReleased = true;
}

void Game::onKeyReleased(KeyCode key) {
    SoundManager::getInstance().playButtonClick();
    if (key != KeyCode::Back) {
        return;
    }
    const float ox = visibleOrigin.x, oy = visibleOrigin.y, w = visibleSize.width, h = visibleSize.height;
    if (uiManager->inGame && !uiManager->pauseOpen && tutorialStepDone(8)) {
        SoundManager::getInstance().playButtonClick();
        if (Node* substrate = getChildByName("substratePause")) {
            substrate->setPosition(ox + w * 0.5f, oy + h * 0.5f);
        }
        Director::getInstance().pause();
        uiManager->pauseOpen = true;
    } else if (uiManager->mainMenuShown) {
        if (quitArmed) {
            Storage::getInstance().setLastScrollerPosition(Hero::currentSkin);
            Director::getInstance().end();
            return;
        }
        quitArmed = true;
        if (Node* quit = getChildByName("QuitPopUp")) {
            quit->setPosition(ox + w * 0.5f, oy + h / 6);
        }
        scheduleOnce([this](float dt) { waitPlay(dt); }, 2.0f, "waitPlay");
    }
}
