// The per-frame update, in the frame's fixed order.
#include "city/City.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/core/Services.h"
#include "game/Carousel.h"
#include "game/Game.h"
#include "game/Playfield.h"
#include "game/RunEnd.h"
#include "game/Tutorial.h"
#include "hero/Hero.h"
#include "ui/Hud.h"
#include "ui/MainMenu.h"
#include "ui/UIManager.h"

using namespace engine;

void Game::update(float dt) {
    advanceTimers(dt);
    playfield->launchStep();
    driftClouds();
    carousel->glide();
    playfield->collisions();
    playfield->spawnStep();
    playfield->cleanUpShots();
    playfield->clearFieldStep();
    returnToMainMenuFromPause();
    runEnd->declinedVideoStep();
    // A hero won by a mission is presented only on the main menu, never during a run.
    if (uiManager->mainMenuShown && !uiManager->inGame) {
        tutorial->heroGrantStep();
    }
    tutorial->relayoutStep();
    tutorial->keepGoingStep();
    runEnd->videoResultStep();
    // Once the main menu has been drawn, the other screens are built one a frame.
    if (Director::getInstance().getFrameCount() > menuFrame) {
        uiManager->buildNextScreen();
    }
}

void Game::advanceTimers(float dt) {
    session.sessionTime += dt;
    // The difficulty and the mission seconds count play only: not the second after the last
    // life, not an open video offer, not the menus.
    if (uiManager->inGame) {
        gameTime += dt;
    }
    playfield->advanceTimers(dt, runEnd->getLives());
}

void Game::returnToMainMenuFromPause() {
    if (!uiManager->pauseOpen || !uiManager->pauseToMenuRequested || !uiManager->inGame) {
        return;
    }
    Hero& hero = currentHero();
    hero.finish();
    hero.finish3();
    uiManager->hud().close();
    uiManager->mainMenu().open(false);
    scheduleWaitPlay(0.5f);
    city->changeHouses(0);
    city->hideHouses();
    city->endGame();
    playfield->requestClearField();
    uiManager->pauseToMenuRequested = false;
    uiManager->pauseOpen = false;
    runEnd->leaveRun();
}

void Game::driftClouds() {
    Random& random = services::random();
    const float w = visibleSize.width, h = visibleSize.height;
    for (const Ptr<Sprite>& cloud : clouds) {
        const int speed = cloud->getTag();
        cloud->setPositionX(cloud->getPositionX() + static_cast<float>(speed));
        const float width = cloud->getContentSize().width;
        const bool goneRight = speed > 0 && cloud->getPositionX() - width > w;
        const bool goneLeft = speed < 0 && cloud->getPositionX() + width < 0;
        if (!goneRight && !goneLeft) {
            continue;
        }
        const bool right = random.bit();
        const int newSpeed =
            right ? 1 + static_cast<int>(random.bit()) : ~static_cast<int>(random.bit());
        cloud->setTag(newSpeed);
        const auto span = static_cast<uint32_t>(std::max(1.0f, w));
        const auto q = static_cast<float>((random.next32() % span) / 5);
        cloud->setPositionX(newSpeed > 0 ? -q - 0.15f * w : 1.25f * w + q);
        cloud->setPositionY(h * (0.3f + 0.6f * random.uniform01()));
    }
}
