// The end of a lost run on the real game: the ad pacing over runs, the rewarded-video window
// with its two offers, and every way the window's paths could run twice.
#include <thread>

#include "PopupsFixture.h"
#include "app/AppLifecycle.h"
#include "engine/core/MainThread.h"
#include "engine/render/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"
#include "ui/PauseMenu.h"
#include "ui/VideoWindow.h"

using namespace engine;

namespace {

// The outcome as the platform reports it: from a thread of its own.
void reportVideo(bool watched, bool adColony = true) {
    // The callbacks run off the main thread, as they would on a device. Their effect waits for the
    // next frame, so callers run frames(1) or more before they check anything.
    std::thread platformSide([watched, adColony] {
        if (adColony) {
            onRewardedVideoViewedAdColony(watched);
        } else {
            onRewardedVideoViewedVungle(watched);
        }
    });
    // Joining makes sure the report has been handed over before the test goes on. Without it the
    // next frame could run too early.
    platformSide.join();
}

}  // namespace

// Most tests start from runEndingInAnOffer(), press an icon, report a video outcome and step
// frames. What they compare is the wallet, the lives, the window's parts and the platform calls.
class VideoOffer : public PopupsScenario {
protected:
    Node* window() const { return node("AdWindow"); }
    Node* part(const char* name) const { return window()->getChildByName(name); }
    Node* icon(const char* name) const {
        // The play, ok and close icons hang under the window's menu and not directly under the
        // window, so part() would not find them.
        return ui().videoWindow().adWindowMenu->getChildByName(name);
    }
    Button* okButton() const { return window()->getChildByName<Button>("okButton"); }
    int coins() const { return Wallet::getInstance().getItemBalance("currency_coin"); }
    bool windowCentred() const { return window()->getPosition() == Vec2(768, 1024); }
    std::string text(const char* name) const {
        return window()->getChildByName<Label>(name)->getString();
    }

    // A run that ends with the video offer in the window, settled in the middle of the screen.
    void runEndingInAnOffer(int coinsCaught = 0, bool coinOffer = false) {
        bootInMenu();
        offerDueAtNextEnd();
        startRun();
        seconds(1);
        // The number of coins caught matters to the offer: with one coin the window gives the
        // second life even when the coin offer is drawn, with seven it offers fourteen.
        collectCoins(coinsCaught);
        // A run starts with three lives, and taking the last one ends it.
        for (int i = 0; i < 3; ++i) {
            game->getRunEnd().takeLive();
        }
        // Stops just short of the window's opening, so that the seed set next is still unused when
        // the offer is drawn. Seeding earlier would let other draws use it up.
        seconds(0.9f);
        // The offer is drawn from the engine's random source when the window opens.
        drawNextOffer(coinOffer);
        seconds(0.2f);
        ASSERT_TRUE(game->getRunEnd().isOfferPending());
        // Gives the window time to come down. Taps on its icons need it at rest in the middle.
        seconds(2);
        ASSERT_TRUE(windowCentred());
    }

    // Seeds the random source so that its next draw chooses the coin offer (above one half)
    // or the second life.
    void drawNextOffer(bool coins) {
        Random& random = services::random();
        for (uint64_t seed = 1;; ++seed) {
            random.seed(seed);
            // Shifting out one bit leaves a number from 0 to 2^31 - 1, and 2^30 is its middle. A
            // draw of 3221225472 becomes 1610612736, which is above 1073741824 and so means coins.
            const bool high = (random.next32() >> 1) > (1u << 30);
            if (high == coins) {
                // The trial draw moved the generator on. Seeding again makes the game's next draw
                // the very value that was just tested.
                random.seed(seed);
                return;
            }
        }
    }

    void tapOk() {
        const Vec2 at = centreOf(*okButton());
        tap(at.x, at.y);
    }
};

TEST_F(VideoOffer, FiveRunsFollowThePacing) {
    bootInMenu();
    std::vector<std::string> seen;
    for (int run = 1; run <= 5; ++run) {
        startRun();
        seconds(1);
        // Cleared after the start of the run, so that the calls counted below belong to this run's
        // end.
        platform.clear();
        loseRun();
        seconds(2);
        const auto admob = platform.callsOf("admobShowFullscreenAd").size();
        const auto chartboost = platform.callsOf("chartboostShowFullscreenAd").size();
        const bool offer = platform.contains("flurryLogEvent(VideoAdOffer)");
        // The offer is looked at first and the two full-screen ads after it, so each run gets
        // exactly one name in the list.
        seen.push_back(offer        ? "video offer"
                       : admob      ? "AdMob"
                       : chartboost ? "Chartboost"
                                    : "nothing");
        // Checked both ways: the window stands in the middle after an offer and must not be there
        // after any other run.
        EXPECT_EQ(windowCentred(), offer) << "run " << run;
        if (offer) {
            // A run with an open offer is not over yet. Closing the window ends it and brings up
            // the result screen that the next step leaves.
            tapNode(icon("adClose"));
            seconds(2.5f);
            EXPECT_FALSE(onScreen(*window()));
        }
        if (ui().afterDeathOpen) {
            tap(768, 1400);  // back to the main menu
        }
        seconds(1.5f);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"nothing", "AdMob", "video offer", "nothing",
                                              "Chartboost"}));
}

TEST_F(VideoOffer, TheAngelsLowerItOnRopesAndLiftItAgain) {
    runEndingInAnOffer();
    for (const char* name : {"LeftAngle", "RightAngle"}) {
        EXPECT_TRUE(onScreen(*node(name))) << name;
        // Half the window's height above its centre is its top edge, so the angels must hang above
        // the window and not over it.
        EXPECT_GT(node(name)->getPositionY(),
                  window()->getPositionY() + 0.5f * window()->getContentSize().height);
    }
    EXPECT_LT(node("LeftAngle")->getPositionX(), window()->getPositionX());
    EXPECT_GT(node("RightAngle")->getPositionX(), window()->getPositionX());
    // Taken while the window is down, to compare with the rope's height after the angels have
    // lifted everything away.
    const Vec2 rope = node("maskRopes")->getChildByName("LeftRope")->getPosition();
    EXPECT_EQ(timesPlayed("Sounds/Halvorn__Angels.mp3"), 1u);
    EXPECT_TRUE(platform.contains("gaSendEvent(Game, VideoAd, Offer, 1)"));
    EXPECT_TRUE(platform.contains("gameAnalyticsLogEvent(Game:VideoAd:Offer)"));

    tapNode(icon("adClose"));
    seconds(2.5f);
    for (const char* name : {"AdWindow", "LeftAngle", "RightAngle"}) {
        EXPECT_FALSE(onScreen(*node(name))) << name;
    }
    EXPECT_GT(node("maskRopes")->getChildByName("LeftRope")->getPositionY(), rope.y);
}

TEST_F(VideoOffer, ARunWithOneCoinIsOfferedTheSecondLife) {
    // The draw is set to coins on purpose: the second life comes from the single coin caught and
    // not from chance.
    runEndingInAnOffer(1, true);
    // Type 0 stands for the second life. For a coin offer the type is the number of coins caught,
    // as the next test shows with 7.
    EXPECT_EQ(AdsManager::getInstance().getType(), 0);
    EXPECT_EQ(part("Heart")->getScale(), 1);
    for (const char* name : {"DoubleCount", "Count", "FirstCoin", "SecondCoin", "Instead"}) {
        EXPECT_EQ(part(name)->getScale(), 0) << name;
    }
}

TEST_F(VideoOffer, SevenCoinsWatchedPayFourteenMoreAndOkGoesToTheResult) {
    runEndingInAnOffer(7, true);
    ASSERT_EQ(AdsManager::getInstance().getType(), 7);
    // The large number is what the video pays, 2 * 7 = 14, and the small one is what the run
    // brought in.
    EXPECT_EQ(text("DoubleCount"), "14");
    EXPECT_EQ(text("Count"), "7");
    EXPECT_EQ(part("Heart")->getScale(), 0);
    // The row reads: 14, a coin, "instead of", 7, a coin.
    EXPECT_LT(part("DoubleCount")->getPositionX(), part("FirstCoin")->getPositionX());
    EXPECT_LT(part("FirstCoin")->getPositionX(), part("Instead")->getPositionX());
    EXPECT_LT(part("Instead")->getPositionX(), part("Count")->getPositionX());
    EXPECT_LT(part("Count")->getPositionX(), part("SecondCoin")->getPositionX());

    Wallet::getInstance().giveItem("currency_point", 12);
    // Read before the video, so that the checks below measure the reward alone.
    const int before = coins();
    tapNode(icon("adPlay"));
    EXPECT_EQ(platform.callsOf("adColonyShowVideo"),
              std::vector<std::string>{"adColonyShowVideo(false, false)"});
    reportVideo(true);
    frames(1);
    // The coins are paid as soon as the report is handled, before OK is pressed.
    EXPECT_EQ(coins(), before + 14);
    EXPECT_EQ(part("titleAfter")->getScale(), 1);
    EXPECT_EQ(part("title")->getScale(), 0);
    EXPECT_EQ(ui().videoWindow().adWindowMenu->getScale(), 0);
    EXPECT_FLOAT_EQ(okButton()->getScale(), 0.7f);
    EXPECT_EQ(okButton()->getTag(), 12);
    // Kind 1 is the coin reward and kind 2, in the second-life test, the extra life. OK leads to
    // the result for the first and back into the run for the second.
    EXPECT_EQ(ui().videoWindow().adRewardKind, 1);

    EXPECT_FALSE(ui().afterDeathOpen);
    tapOk();
    EXPECT_FALSE(ui().inGame);
    EXPECT_TRUE(ui().afterDeathOpen);
    seconds(2.5f);
    EXPECT_FALSE(onScreen(*window()));
    // Checked again after OK and the closing movement, since neither may pay a second time.
    EXPECT_EQ(coins(), before + 14);
}

TEST_F(VideoOffer, SevenCoinsClosedEarlyPayNothingAndEndTheRun) {
    runEndingInAnOffer(7, true);
    const int before = coins();
    tapNode(icon("adPlay"));
    reportVideo(false);
    frames(1);
    EXPECT_EQ(coins(), before);
    // A video that was not watched to its end skips the thank-you view: the run ends without any
    // press on OK.
    EXPECT_FALSE(ui().inGame);
    EXPECT_TRUE(ui().afterDeathOpen);
    EXPECT_FALSE(game->getRunEnd().isOfferPending());
    seconds(2.5f);
    EXPECT_FALSE(onScreen(*window()));
}

TEST_F(VideoOffer, TheSecondLifeContinuesTheSameRun) {
    runEndingInAnOffer();
    Wallet::getInstance().giveItem("currency_point", 9);
    // The clock must go on from this value after the continue and not start again from zero.
    const float time = game->getGameTime();
    tapNode(icon("adOk"));
    reportVideo(true);
    frames(1);
    // The life is there as soon as the report is handled, yet play goes on only after OK.
    EXPECT_EQ(game->getRunEnd().getLives(), 1);
    EXPECT_EQ(part("Heart")->getScale(), 1.5f);
    EXPECT_EQ(part("titleAfter")->getScale(), 1);
    EXPECT_EQ(ui().videoWindow().adRewardKind, 2);

    tapOk();
    EXPECT_TRUE(ui().inGame);
    EXPECT_FALSE(ui().afterDeathOpen);
    seconds(3);
    EXPECT_TRUE(ui().inGame);
    EXPECT_FALSE(onScreen(*window()));
    // The points collected before the offer must survive the continue, as this is still the same
    // run.
    EXPECT_EQ(Wallet::getInstance().getItemBalance("currency_point"), 9);
    EXPECT_NEAR(game->getGameTime(), time + 3, 0.1f);
    EXPECT_FALSE(game->getPlayfield().getMeteorits().empty()) << "rocks fall again";

    // Its final end sends no second set of statistics.
    platform.clear();
    // The continued run has a single life, so one loss ends it, where a fresh run takes three.
    game->getRunEnd().takeLive();
    EXPECT_FALSE(ui().inGame);
    EXPECT_TRUE(platform.callsOf("flurryLogEventWithParameters").empty());
}

TEST_F(VideoOffer, DecliningEndsTheRunOnTheNextFrame) {
    runEndingInAnOffer();
    tapNode(icon("adClose"));
    // The tap only leaves a request. The run is ended by the next frame, which is why the result
    // screen is still closed here.
    EXPECT_TRUE(ui().adWindowCloseRequested);
    EXPECT_FALSE(ui().afterDeathOpen);
    EXPECT_EQ(timesPlayed("Sounds/Halvorn__scoreback.mp3"), 2u);  // at the run's end, and here
    frames(1);
    EXPECT_TRUE(ui().afterDeathOpen);
    EXPECT_FALSE(ui().adWindowCloseRequested);
    EXPECT_FALSE(game->getRunEnd().isOfferPending());
    EXPECT_TRUE(platform.callsOf("adColonyShowVideo").empty());
}

// ----- one state: every path acts once, and only in its state -----

TEST_F(VideoOffer, ADoubleTapOnPlayRequestsOneVideo) {
    runEndingInAnOffer();
    // Read before the first tap, because the icon is scaled to 0 by it and the second tap must
    // land on the same spot.
    const Vec2 play = centreOf(*icon("adPlay"));
    tap(play.x, play.y);
    tap(play.x, play.y);
    // Calls the handler directly, past the hidden icon. It has to refuse by its own state, since
    // hiding an icon does not stop a call that is already on its way.
    ui().videoWindow().adVideoOkCallBack(icon("adOk"));
    EXPECT_EQ(platform.callsOf("adColonyShowVideo").size(), 1u);
    EXPECT_TRUE(platform.callsOf("vungleShowVideo").empty());
    EXPECT_EQ(icon("adPlay")->getScale(), 0);
    EXPECT_EQ(icon("adOk")->getScale(), 0);
    EXPECT_EQ(icon("adClose")->getScale(), 1) << "close stays to give up waiting";
    // Waiting for the video still counts as an open offer. It is the result that resolves it, in
    // the frame after the report.
    EXPECT_TRUE(ui().videoWindow().isAdOfferOpen());
    reportVideo(true);
    frames(1);
    EXPECT_FALSE(ui().videoWindow().isAdOfferOpen()) << "resolved";
}

TEST_F(VideoOffer, CloseWhileTheVideoLoadsDropsItsLateResult) {
    runEndingInAnOffer();
    tapNode(icon("adPlay"));
    tapNode(icon("adClose"));
    frames(1);
    EXPECT_FALSE(game->getRunEnd().isOfferPending());
    // The offer was given up a frame ago, so this report finds nothing to reward: no life, no
    // continued run.
    reportVideo(true);
    frames(2);
    EXPECT_EQ(game->getRunEnd().getLives(), 0);
    EXPECT_FALSE(ui().inGame);
    EXPECT_FALSE(game->getRunEnd().isContinued());
    seconds(2.5f);
    EXPECT_FALSE(onScreen(*window()));
}

TEST_F(VideoOffer, CloseAndResultInOneFrameActOnce) {
    runEndingInAnOffer(7, true);
    const int before = coins();
    tapNode(icon("adPlay"));
    reportVideo(true);  // waits for the next frame
    tapNode(icon("adClose"));
    // The first frame finds both the report and the close request waiting, and the close wins. The
    // second would reveal anything put off by one more frame.
    frames(2);
    EXPECT_EQ(coins(), before) << "a closed offer pays nothing";
    EXPECT_FALSE(ui().adWindowCloseRequested);
    EXPECT_FALSE(game->getRunEnd().isOfferPending());
    EXPECT_EQ(part("titleAfter")->getScale(), 0) << "no result view on a closed window";
}

TEST_F(VideoOffer, ATwiceReportedVideoPaysOnce) {
    runEndingInAnOffer(7, true);
    const int before = coins();
    tapNode(icon("adPlay"));
    reportVideo(true);
    // The second report comes through the other network's callback. The offer is already resolved
    // by the first, so the sum stays at 14 and does not reach 28.
    reportVideo(true, false);
    frames(2);
    EXPECT_EQ(coins(), before + 14);
}

TEST_F(VideoOffer, ADoubleEndedOnOkContinuesOnce) {
    runEndingInAnOffer();
    tapNode(icon("adPlay"));
    reportVideo(true);
    // Two reports of a second life must still give one life, not two.
    reportVideo(true);
    frames(1);
    EXPECT_EQ(game->getRunEnd().getLives(), 1);
    // The count of click sounds shows how often OK really acted, since the lives and the running
    // state would look the same after a second press.
    const size_t clicks = timesPlayed("Sounds/Halvorn__Click.mp3");
    ui().videoWindow().continueCallback(okButton(), TouchPhase::Ended);
    ui().videoWindow().continueCallback(okButton(), TouchPhase::Ended);
    EXPECT_EQ(timesPlayed("Sounds/Halvorn__Click.mp3"), clicks + 1);
    EXPECT_EQ(game->getRunEnd().getLives(), 1);
    EXPECT_TRUE(ui().inGame);
}

TEST_F(VideoOffer, OkActsOnlyWhenTheTouchEndsOnIt) {
    runEndingInAnOffer();
    tapNode(icon("adPlay"));
    reportVideo(true);
    frames(1);
    const Vec2 at = centreOf(*okButton());
    touch(TouchPhase::Began, 0, at.x, at.y);
    // Leaves the button downwards before the touch ends. The window must stay and the run must not
    // go on until a full tap follows.
    touch(TouchPhase::Moved, 0, at.x, at.y - 600);
    touch(TouchPhase::Ended, 0, at.x, at.y - 600);
    EXPECT_FALSE(ui().inGame);
    EXPECT_TRUE(windowCentred());
    tapOk();
    EXPECT_TRUE(ui().inGame);
}

TEST_F(VideoOffer, AResultAfterTheRunWasLeftChangesNothing) {
    runEndingInAnOffer();
    tapNode(icon("adPlay"));
    reportVideo(true);
    frames(1);
    tapOk();
    seconds(1);
    // The continued run is left from the pause panel; then the platform reports again.
    ui().pauseMenu().menuPauseCallback(nullptr);
    ASSERT_TRUE(ui().pauseOpen);
    tapNode(ui().pauseMenu().pauseMenu->getChildByName("menu"));
    frames(2);
    ASSERT_FALSE(ui().inGame);
    // Kept as a reference, because the point is that a late report changes nothing, whatever
    // number of lives the abandoned run had.
    const int lives = game->getRunEnd().getLives();
    reportVideo(true);
    frames(2);
    EXPECT_EQ(game->getRunEnd().getLives(), lives);
    EXPECT_FALSE(ui().inGame);
    EXPECT_FALSE(onScreen(*window()));
}

TEST_F(VideoOffer, BackgroundAndForegroundKeepTheOffer) {
    runEndingInAnOffer();
    // The video is already requested when the app goes to the background, as when the ad covers
    // the game. The later report must still find the offer waiting.
    tapNode(icon("adPlay"));
    AppLifecycle app;
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    frames(2);
    EXPECT_TRUE(windowCentred());
    EXPECT_TRUE(game->getRunEnd().isOfferPending());
    reportVideo(true);
    frames(1);
    EXPECT_EQ(game->getRunEnd().getLives(), 1);
}
