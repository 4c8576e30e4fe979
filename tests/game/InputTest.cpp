// Touches and the back key on the real game: run start, its statistics, the back key's rules
// and touch sequences the platform should never send but might.
#include <algorithm>

#include "GameHarness.h"
#include "game/Playfield.h"
#include "progress/Storage.h"
#include "ui/UIManager.h"

using namespace engine;

namespace {

bool contains(const std::vector<std::string>& calls, const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

}  // namespace

class Input : public GameScenario {
protected:
    // The visible area is the whole design area at 768 x 1024; the middle hero stands near
    // (768, 375) at twice its size.
    void bootInMenu() {
        boot();
        frames(40);  // the menu's own entrance settles and input is open
        ASSERT_TRUE(game->getUIManager()->mainMenuShown);
    }
    void startRun() {
        tap(768, 700);
        frames(1);
        ASSERT_TRUE(game->getUIManager()->inGame) << "the tap on the middle hero started no run";
    }
};

TEST_F(Input, TapOnTheOwnedHeroStartsARunAndReportsTheHero) {
    skipTutorial();
    bootInMenu();
    startRun();
    EXPECT_EQ(session.games, 1);
    EXPECT_EQ(game->getRunEnd().getLives(), 3);
    EXPECT_EQ(settings->getInt("ScrollerPosition", -1), 10);
    const auto& calls = platform.calls;
    EXPECT_TRUE(contains(calls, "gaSendEvent(Gameplay, Skin, Basic, 1)"));
    EXPECT_TRUE(contains(calls, "gameAnalyticsLogEvent(Skin:Basic)"));
    EXPECT_TRUE(contains(calls, "flurryLogEventWithParameters(Gameplay, {Skin: \"Basic\"})"));
}

TEST_F(Input, CustomHeroAboveSlotTenReportsTheRosterHeroOneBelowTheSlot) {
    skipTutorial();
    settings->setBool("freakIsUsed", true);
    settings->setInt("ScrollerPosition",
                     12);  // slot 12 holds roster entry 11 with the custom hero at 10
    Wallet::getInstance().giveItem("Neanderthal_id", 1);
    bootInMenu();
    startRun();
    const auto& calls = platform.calls;
    EXPECT_TRUE(contains(calls, "gaSendEvent(Gameplay, Skin, Neanderthal, 1)"));
    EXPECT_TRUE(contains(calls, "gameAnalyticsLogEvent(Skin:Neanderthal)"));
    EXPECT_TRUE(contains(calls, "flurryLogEventWithParameters(Gameplay, {Skin: \"Neanderthal\"})"));
}

TEST_F(Input, TapOnAHeroCostingMoreThanTheWalletShakesItsPriceAndBuysNothing) {
    skipTutorial();
    settings->setInt("ScrollerPosition", 11);  // the first coin hero, not owned
    bootInMenu();
    const int coins = Wallet::getInstance().getItemBalance("currency_coin");
    Node* price = game->getChildByTag(11 + 100)->getChildByName("price");
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->getNumberOfRunningActions(), 0u);
    tap(768, 700);
    frames(2);
    EXPECT_FALSE(game->getUIManager()->inGame);
    EXPECT_EQ(Wallet::getInstance().getItemBalance("currency_coin"), coins);
    EXPECT_EQ(Wallet::getInstance().getItemBalance("Neanderthal_id"), 0);
    EXPECT_GT(price->getNumberOfRunningActions(), 0u) << "the tap had no answer";
    seconds(1);
    EXPECT_NEAR(price->getScale(), 0.4f, 1e-4) << "the price settles back";
}

TEST_F(Input, BackKeyInPlayDoesNothingBeforeTheTutorialIsDone) {
    skipTutorial();
    settings->setBool("TutorialStep8", false);
    bootInMenu();
    startRun();
    backKey();
    EXPECT_FALSE(Director::getInstance().isPaused());
    EXPECT_FALSE(game->getUIManager()->pauseOpen);
}

TEST_F(Input, BackKeyInPlayPausesAndASecondPressResumes) {
    skipTutorial();
    bootInMenu();
    startRun();
    backKey();
    EXPECT_TRUE(Director::getInstance().isPaused());
    EXPECT_TRUE(game->getUIManager()->pauseOpen);
    backKey();
    EXPECT_FALSE(Director::getInstance().isPaused());
    EXPECT_FALSE(game->getUIManager()->pauseOpen);
}

TEST_F(Input, BackKeyTwiceWithinTwoSecondsQuitsAndKeepsTheLineUpPosition) {
    skipTutorial();
    settings->setInt("ScrollerPosition", 9);
    Wallet::getInstance().giveItem("Grapplor_id", 1);
    bootInMenu();
    backKey();
    EXPECT_FALSE(Director::getInstance().isEnding());
    seconds(1.5f);
    settings->setInt("ScrollerPosition", 0);
    backKey();
    EXPECT_TRUE(Director::getInstance().isEnding());
    EXPECT_EQ(settings->getInt("ScrollerPosition", -1), 9);
}

TEST_F(Input, BackKeyAgainAfterTwoSecondsOnlyShowsTheNoticeAgain) {
    skipTutorial();
    bootInMenu();
    backKey();
    seconds(2.2f);
    backKey();
    EXPECT_FALSE(Director::getInstance().isEnding());
    seconds(2.2f);
    backKey();
    EXPECT_FALSE(Director::getInstance().isEnding());
}

TEST_F(Input, QuitNoticeIsNotCutShortByAPendingInputReopening) {
    skipTutorial();
    bootInMenu();
    // A purchase schedules input to re-open in 0.5 s; the quit notice must still last 2 s.
    game->scheduleWaitPlay(0.5f);
    backKey();
    seconds(1.0f);
    backKey();
    EXPECT_TRUE(Director::getInstance().isEnding());
}

TEST_F(Input, StrayTouchSequencesKeepTheTouchFlagsConsistent) {
    skipTutorial();
    bootInMenu();
    startRun();
    seconds(0.5f);
    // A finger lifted that never went down, a move without a down, two fingers lifting in one
    // event, a touch far outside the window.
    touch(TouchPhase::Ended, 7, 100, 100);
    touch(TouchPhase::Moved, 8, 1400, 100);
    Director::getInstance().getEventDispatcher().dispatchTouches(
        TouchPhase::Began, {Touch(1, {100, 300}), Touch(2, {1400, 300})});
    Director::getInstance().getEventDispatcher().dispatchTouches(
        TouchPhase::Ended, {Touch(1, {100, 300}), Touch(2, {1400, 300})});
    touch(TouchPhase::Began, 3, -5000, 90000);
    touch(TouchPhase::Ended, 3, -5000, 90000);
    frames(2);
    const size_t before = game->getPlayfield().getShotCount();
    tap(1200, 300);
    frames(1);
    EXPECT_EQ(game->getPlayfield().getShotCount(), before + 1) << "a later tap must still fire";
}
