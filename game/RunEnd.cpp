// Lives lost, the last life, and the three ways a lost run reaches the after-death menu: the
// close without an offer, the declined offer, and the video's result.
//
// Sections: lives | the end of a game | frame update steps | shared endings
#include "game/RunEnd.h"

#include <string>

#include "city/City.h"
#include "game/Game.h"
#include "game/Playfield.h"
#include "game/Tutorial.h"
#include "hero/Hero.h"
#include "progress/HalvornStore.h"
#include "progress/Missions.h"
#include "progress/Storage.h"
#include "progress/Wallet.h"
#include "services/AdsManager.h"
#include "services/PlatformServices.h"
#include "services/SoundManager.h"
#include "ui/AfterDeathMenu.h"
#include "ui/Hud.h"
#include "ui/RatePopUp.h"
#include "ui/UIManager.h"
#include "ui/VideoWindow.h"

namespace {

const std::string kPointItem{HalvornStore::kPoint};
// The screen flashes this long with each life lost; the city shows the damage as it ends.
constexpr float kFlashTime = 0.3f;
// The last blast stays on screen this long before the run's end goes on.
constexpr float kGameOverDelay = 1.0f;

}  // namespace

RunEnd::RunEnd(Game& owner) : game(owner) {}

int RunEnd::score() const {
    return Wallet::getInstance().getItemBalance(kPointItem);
}

// ===== lives =====

void RunEnd::startRun() {
    lives = 3;
}

void RunEnd::addLife() {
    // At three lives a fourth is kept; the HUD and the city show at most three.
    lives += 1;
    game.getUIManager()->hud().takeLive(lives);
}

void RunEnd::takeLive() {
    if (lives > 1) {
        lives -= 1;
        game.getUIManager()->hud().takeLive(lives);
        game.getUIManager()->hud().flashAllScreen(kFlashTime);
        game.scheduleOnce([this](float dt) { bigFlash(dt); }, kFlashTime, "bigFlash");
    } else if (lives == 1) {
        lastLife();
    }
}

void RunEnd::bigFlash(float) {
    game.getCity()->changeHouses(lives);
}

void RunEnd::lastLife() {
    lives = 0;
    game.getUIManager()->hud().takeLive(0);
    game.getUIManager()->hud().flashAllScreen(kFlashTime);
    game.scheduleOnce([this](float dt) { waitGameOver(dt); }, kGameOverDelay, "waitGameOver");

    game.getUIManager()->inGame = false;
    // A leave asked from the pause menu in the same moment has no run left to end: the run
    // ends as a lost one, and the pause is no longer the screen on top.
    game.getUIManager()->pauseOpen = false;
    game.getUIManager()->pauseToMenuRequested = false;
    game.getTutorial().onLastLifeLost();
    game.getPlayfield().requestClearField();
    game.currentHero().finish();

    const int points = score();
    storeBestScore(points);
    // A second life continues the same game: its statistics went out at its first end.
    if (!continued) {
        sendGameStatistics(points);
    }
}

// The record is kept the moment the run is lost, not when a menu opens later: a process
// ended while the video offer is open keeps it.
void RunEnd::storeBestScore(int points) {
    Storage& storage = Storage::getInstance();
    const int stored = storage.getBestScore();
    if (!continued) {
        bestBeforeRun = stored;
    }
    game.getUIManager()->newBestScore = points > bestBeforeRun;
    if (points <= stored) {
        return;
    }
    storage.setBestScore(points);
    PlatformServices& platform = PlatformServices::getInstance();
    if (platform.playGamesIsSignedIn()) {
        platform.playGamesSubmitScore(kLeaderboardId, points);
    }
}

void RunEnd::sendGameStatistics(int points) {
    PlatformServices& platform = PlatformServices::getInstance();
    const int coins = game.getPlayfield().getCoinsCollected();
    const float time = game.getSession().sessionTime;
    const int wholeSeconds = static_cast<int>(time);
    platform.flurryLogEventWithParameters(
        "Game", {{"Score", points}, {"Coins", coins}, {"SessionTime", wholeSeconds}});
    platform.gaSendEvent("Game", "SessionParameters", "Score", points);
    platform.gaSendEvent("Game", "SessionParameters", "Coins", coins);
    platform.gaSendEvent("Game", "SessionParameters", "SessionTime", wholeSeconds);
    platform.gameAnalyticsLogEventWithValue("Game:SessionParameters:Score",
                                            static_cast<float>(points));
    platform.gameAnalyticsLogEventWithValue("Game:SessionParameters:Coins",
                                            static_cast<float>(coins));
    platform.gameAnalyticsLogEventWithValue("Game:SessionParameters:SessionTime", time);
}

// ===== the end of a game =====

void RunEnd::waitGameOver(float) {
    continued = false;
    Storage& storage = Storage::getInstance();
    storage.addSessionTime(game.getSession().sessionTime);
    game.getSession().sessionTime = 0;

    AdsManager& ads = AdsManager::getInstance();
    if (storage.shouldOpenRatePopUp(ads.isShowVideoAds())) {
        game.getUIManager()->ratePopUp().open();
        storage.setData();
        storage.setFirstRate();
    }

    if (ads.isShowVideoAds() && ads.isVideoAvailable()) {
        offerPending = true;
        game.getUIManager()->videoWindow().open(game.getPlayfield().getCoinsCollected());
        ads.incrementCounters();
        SoundManager::getInstance().playGameOver();
        return;
    }
    closeGame();
}

void RunEnd::closeGame() {
    game.currentHero().finish2();
    AdsManager& ads = AdsManager::getInstance();
    ads.showAds();
    // The city goes to rest first; the result's lift then takes it from there (its open stops
    // the move to rest), the same on every path.
    cityAtRest();
    game.getUIManager()->hud().close();
    game.getUIManager()->afterDeathMenu().open(score());
    game.getMissions()->addSeconds(game.getGameTime());
    showMissionProgress();
    ads.incrementCounters();
    SoundManager::getInstance().playGameOver();
}

// ===== frame update steps =====

void RunEnd::declinedVideoStep() {
    UIManager& ui = *game.getUIManager();
    if (!ui.adWindowCloseRequested ||
        AdsManager::getInstance().getResult() != AdsManager::kNothing) {
        return;
    }
    // A second tap on the closing window's icon asks again; the run has already ended.
    if (!offerPending) {
        ui.adWindowCloseRequested = false;
        return;
    }
    offerPending = false;
    cityAtRest();
    toAfterDeathMenu(score());
    ui.adWindowCloseRequested = false;
    game.getMissions()->addSeconds(game.getGameTime());
    showMissionProgress();
}

void RunEnd::videoResultStep() {
    AdsManager& ads = AdsManager::getInstance();
    const int result = ads.getResult();
    if (result == AdsManager::kNothing) {
        return;
    }
    ads.resetResult();
    // A result that comes after the offer was declined, or a second time, finds no offer
    // pending and changes nothing (coins it paid stay paid).
    if (!offerPending) {
        return;
    }
    offerPending = false;
    UIManager& ui = *game.getUIManager();
    const int points = score();
    switch (result) {
        case AdsManager::kSecondChance:
            addLife();
            game.getPlayfield().restartBubbleTimers();
            continued = true;
            ui.videoWindow().updateAdWindow(2, points);
            break;
        case AdsManager::kCoinsPaid:
            // The window's OK opens the after-death menu; the run itself ends here, and its
            // mission progress is shown and stored here as on the other endings.
            ui.videoWindow().updateAdWindow(1, points);
            cityAtRest();
            game.getMissions()->addSeconds(game.getGameTime());
            showMissionProgress();
            break;
        default:
            cityAtRest();
            toAfterDeathMenu(points);
            ui.videoWindow().close();
            game.getMissions()->addSeconds(game.getGameTime());
            showMissionProgress();
            break;
    }
}

// ===== shared endings =====

void RunEnd::toAfterDeathMenu(int points) {
    Hero& hero = game.currentHero();
    hero.finish();
    hero.finish2();
    game.getUIManager()->hud().close();
    game.getUIManager()->afterDeathMenu().open(points);
}

void RunEnd::cityAtRest() {
    game.getCity()->changeHouses(lives);
    game.getCity()->endGame();
}

void RunEnd::showMissionProgress() {
    Missions& missions = *game.getMissions();
    const int done = missions.isMissionDone();
    game.getUIManager()->hud().setMission(done, missions.getCounter(), missions.getCount());
}
