// Touches and the back key as they reach the game layer (menus above it take their own taps).
//
// Sections: touches began | touches moved | touches ended | starting a run | the back key

#include "city/City.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Services.h"
#include "game/Carousel.h"
#include "game/Game.h"
#include "game/Playfield.h"
#include "game/Powers.h"
#include "game/RunEnd.h"
#include "game/Tutorial.h"
#include "hero/Hero.h"
#include "progress/HalvornStore.h"
#include "progress/Missions.h"
#include "progress/Roster.h"
#include "progress/Storage.h"
#include "progress/Wallet.h"
#include "services/PlatformServices.h"
#include "services/SoundManager.h"
#include "ui/AfterDeathMenu.h"
#include "ui/Hud.h"
#include "ui/MainMenu.h"
#include "ui/PauseMenu.h"
#include "ui/RatePopUp.h"
#include "ui/SkinMenu.h"
#include "ui/UIManager.h"
#include "ui/VideoWindow.h"

using namespace engine;

namespace {
// This item's balance is the run's score: startGame empties it, and the collision code adds one
// for each rock destroyed by a shot of its own colour.
const std::string kPointItem{HalvornStore::kPoint};
const std::string kCoinItem{HalvornStore::kCoin};
}  // namespace

// ===== touches began =====

void Game::onTouchesBegan(const std::vector<Touch*>& touches) {
    // The test for an empty list also protects touches.front() further down.
    if (!inputEnabled || !uiManager->gameTouchEnabled || touches.empty()) {
        return;
    }
    const float middle = visibleOrigin.x + visibleSize.width * 0.5f;
    // The two flags outlive this call, so fingers put down one after the other still count as both
    // sides held. With origin 0 and width 800 the middle is 400: x = 399 sets the left flag, x =
    // 400 the right one.
    for (const Touch* touch : touches) {
        if (touch->location.x < middle) {
            leftTouched = true;
        } else {
            rightTouched = true;
        }
    }
    // Until tutorial step 1 is done, the sides are recorded but neither the carousel nor the
    // powers hear of the touch.
    if (tutorial->gates().isStepDone(1)) {
        carousel->touchesBegan(*touches.front());
        powers->onTouchDown();
    }
}

// ===== touches moved =====

void Game::onTouchesMoved(const std::vector<Touch*>& touches) {
    if (!tutorial->gates().isStepDone(1) || !inputEnabled || !uiManager->gameTouchEnabled ||
        touches.empty()) {
        return;
    }
    carousel->touchesMoved(touches);
}

// ===== touches ended =====

void Game::onTouchesEnded(const std::vector<Touch*>& touches) {
    if (!inputEnabled || !uiManager->gameTouchEnabled) {
        return;
    }
    // The carousel hears of the lift on every screen, before the choice below asks it whether the
    // touch was a drag.
    carousel->touchesEnded();

    using Screen = UIManager::Screen;
    // A drag along the line-up must not start or buy anything, so only an undragged lift counts as
    // a tap; a dragged one falls through to onTouchesEndedInMenus.
    if (uiManager->acceptsTap(Screen::MainMenu) && !carousel->isDragged()) {
        const int slot = currentSkin;
        const bool owned =
            Wallet::getInstance().getItemBalance(itemIdFor(currentHero().getName())) > 0;
        // The hero in slot kFirstFreeHero plays even when the wallet holds no item for it.
        if (owned || slot == kFirstFreeHero) {
            startGame();
        } else {
            getHero();
        }
    } else if (uiManager->inGame) {
        // Both flags are still set when the first of two fingers lifts, so that lift releases the
        // power. If the power is not charged or attacks are held back, the same lift may fire an
        // ordinary shot instead.
        if (leftTouched && rightTouched && powers->isCharged() && attackEnabled) {
            powers->release();
        } else if (!powers->isSuperShotFired() &&
                   static_cast<int>(playfield->getShotCount()) < Playfield::kMostShotsInFlight &&
                   !touches.empty()) {
            playfield->fireShot(touches);
        }
    } else {
        onTouchesEndedInMenus();
    }
    // This must stay last: clearing the flags any earlier would hide the two-finger hold from the
    // power test above.
    clearEndedTouches(touches);
}

void Game::onTouchesEndedInMenus() {
    // Reached on the main menu only when the lift was not taken as a tap there. A drag with no
    // swipe difference left is handed to releaseSnap.
    if (carousel->isDragged() && uiManager->mainMenuShown && carousel->getSwipeDifference() == 0) {
        carousel->releaseSnap();
    } else if (uiManager->afterDeathOpen) {
        if (!uiManager->acceptsTap(UIManager::Screen::AfterDeath)) {
            return;
        }
        // Both gates close before the screens change, so a second lift during the transition
        // cannot close the menu twice.
        uiManager->menuInputEnabled = false;
        inputEnabled = false;
        // With a completed mission the tape is rewritten about a second later; input re-opens
        // once that has settled (the frame update's hero check), not half-way through it.
        unschedule("waitPlay");
        if (uiManager->pendingMission < 1) {
            scheduleWaitPlay(0.5f);
        }
        uiManager->afterDeathMenu().close();
        uiManager->mainMenu().open(false);
    } else if (uiManager->skinMenuOpen) {
        if (!uiManager->acceptsTap(UIManager::Screen::SkinMenu)) {
            return;
        }
        uiManager->menuInputEnabled = false;
        inputEnabled = false;
        // A waitPlay already pending is cancelled first, so input stays shut for the full half
        // second counted from this tap.
        rescheduleWaitPlay(0.5f);
        if (uiManager->skinMenu().openPartsLine >= 0 && uiManager->skinMenu().openPartsLine <= 4) {
            uiManager->skinMenu().closePartsLine(uiManager->skinMenu().openPartsLine);
        }
        uiManager->skinMenu().close();
        uiManager->mainMenu().open(true);
    }
}

// Uses the same middle as onTouchesBegan; the two must agree, or a finger that stayed in its half
// would not clear the flag it set.
void Game::clearEndedTouches(const std::vector<Touch*>& touches) {
    const float middle = visibleOrigin.x + visibleSize.width * 0.5f;
    for (const Touch* touch : touches) {
        if (touch->location.x < middle) {
            leftTouched = false;
        } else {
            rightTouched = false;
        }
    }
}

// ===== starting a run =====

void Game::startGame() {
    session.games += 1;
    Wallet& wallet = Wallet::getInstance();
    // The last run's points are still in the wallet. Taking exactly the balance brings it to zero:
    // 37 points, 37 taken. The score shown further down is read back from the wallet after this.
    const int points = wallet.getItemBalance(kPointItem);
    if (points > 0) {
        wallet.takeItem(kPointItem, points);
    }

    playfield->resetForRun();
    runEnd->startRun();
    // Rock intervals, fall times and sizes are looked up by this clock, so a new run starts again
    // at the easiest rows.
    gameTime = 0;
    session.sessionTime = 0;
    // A run starts with no request of an earlier one standing.
    uiManager->pauseOpen = false;
    uiManager->pauseToMenuRequested = false;
    uiManager->adWindowCloseRequested = false;

    uiManager->hud().takeLive(3);
    powers->resetCharge();
    uiManager->hud().setScore(wallet.getItemBalance(kPointItem));
    city->startGame();
    currentHero().start();
    powers->setPowerPosition();
    uiManager->mainMenu().close();
    uiManager->hud().open();
    Storage::getInstance().setLastScrollerPosition(currentSkin);

    // The neighbours on either side slide outwards by a quarter of the width, 200 each for a width
    // of 800. The first slot has no left neighbour and the last no right one, hence the two bounds
    // tests.
    const float quarter = 0.25f * visibleSize.width;
    const auto slot = static_cast<size_t>(currentSkin);
    if (slot > 0) {
        heroes[slot - 1]->runTwoActionHero(moveBy(0.5f, {-quarter, 0}), scaleTo(0.5f, 1));
    }
    if (slot + 1 < heroes.size()) {
        heroes[slot + 1]->runTwoActionHero(moveBy(0.5f, {quarter, 0}), scaleTo(0.5f, 1));
    }

    // Slots and roster entries part above slot 10 once the custom hero exists: slot 12 is then
    // roster entry 11. Indexing the roster by slot would report the wrong name.
    const std::string name = rosterName(rosterIndexOfSlot(currentSkin));
    PlatformServices& platform = PlatformServices::getInstance();
    platform.gaSendEvent("Gameplay", "Skin", name, 1);
    platform.gameAnalyticsLogEvent("Skin:" + name);
    platform.flurryLogEventWithParameters("Gameplay", {{"Skin", name}});

    if (!tutorial->gates().isStepDone(1)) {
        tutorial->onFirstRunStart();
    }
    tutorial->onRunStart();
    missions->checkMission();
    missions->addPlays();
    SoundManager::getInstance().playGameStart();
}

// A hero whose getType() is set is not sold for coins: the tap only points to the missions. Any
// other hero is bought if the coins reach its price, so a balance equal to the price is enough.
void Game::getHero() {
    Hero& hero = currentHero();
    if (hero.getType()) {
        hero.showMissions();
        uiManager->hud().shakeMissions();
        return;
    }
    const std::string item = itemIdFor(hero.getName());
    Wallet& wallet = Wallet::getInstance();
    if (wallet.getItemBalance(kCoinItem) < HalvornStore::getPrice(item)) {
        hero.showMissions();  // the price shakes and turns red: not enough coins yet
        return;
    }
    // While the hero reports actions, the tap is dropped without a purchase.
    if (!hero.haveActions()) {
        wallet.buyItem(item);
    }
}

// ===== the back key =====

void Game::onKeyReleased(KeyCode key) {
    // The click sounds for any key, even one that does nothing further.
    SoundManager::getInstance().playButtonClick();
    if (key != KeyCode::Back) {
        return;
    }
    // An overlay of the platform's services (the leaderboard) is modal: the key closes it.
    if (PlatformServices::getInstance().closeOverlay()) {
        return;
    }
    // The key goes to the screen on top and asks the same gate as its buttons: a pop-up
    // takes it (nothing beneath sees it), and a screen in flight ignores it.
    using Screen = UIManager::Screen;
    const float ox = visibleOrigin.x, oy = visibleOrigin.y, w = visibleSize.width,
                h = visibleSize.height;
    // Read once, so a branch that changes the screen cannot lead into another branch on the same
    // key press.
    const Screen top = uiManager->topScreen();
    if (top == Screen::RatePopUp) {
        uiManager->ratePopUp().rateLater();
    } else if (top == Screen::VideoWindow) {
        uiManager->videoWindow().adVideoCloseWindowCallback(nullptr);
    } else if (top == Screen::Pause) {
        if (uiManager->acceptsTap(Screen::Pause) && tutorial->gates().pauseAllowed()) {
            uiManager->pauseMenu().close();
            uiManager->pauseOpen = false;
        }
    } else if (top == Screen::Run) {
        if (uiManager->acceptsTap(Screen::Run) && tutorial->gates().pauseAllowed()) {
            uiManager->pauseMenu().open();
        }
    } else if (uiManager->mainMenuShown && !uiManager->skinMenuOpen) {
        // Leaving takes two presses: the first arms the quit and shows the notice, the second ends
        // the game if it comes before hideQuitNotice disarms it two seconds later.
        if (quitArmed) {
            Storage::getInstance().setLastScrollerPosition(currentSkin);
            Director::getInstance().end();
            return;
        }
        quitArmed = true;
        if (Node* quit = uiManager->pauseMenu().quitNotice()) {
            quit->setPosition(ox + w * 0.5f, oy + h / 6);
        }
        // The notice has a timer of its own: a pending waitPlay must not cut it short, and
        // its end must not re-open input in the middle of another transition.
        unschedule("quitTimeout");
        scheduleOnce([this](float) { hideQuitNotice(); }, 2.0f, "quitTimeout");
    } else if (top == Screen::SkinMenu && uiManager->acceptsTap(Screen::SkinMenu)) {
        // With a parts line open, the key closes just that line; the next press leaves the menu.
        if (uiManager->skinMenu().openPartsLine < 0) {
            uiManager->skinMenu().close();
            uiManager->mainMenu().open(true);
        } else if (uiManager->skinMenu().openPartsLine <= 4) {
            uiManager->skinMenu().closePartsLine(uiManager->skinMenu().openPartsLine);
        }
    }
}

// Disarms and hides together, so the notice is on screen just as long as a second press would
// quit. It is parked a quarter of the height below the visible area: y = -320 for origin 0 and
// height 1280.
void Game::hideQuitNotice() {
    quitArmed = false;
    if (Node* quit = uiManager->pauseMenu().quitNotice()) {
        quit->setPosition(visibleOrigin.x + visibleSize.width * 0.5f,
                          visibleOrigin.y - visibleSize.height * 0.25f);
    }
}
