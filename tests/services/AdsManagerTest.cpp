/*
 * Drives ad pacing and rewarded videos against a platform object that records its calls and a
 * wallet kept in a test save. A run counter going 0, 1, 2 and back to 0 decides what the end of a
 * run may show: an interstitial at 1, a video offer at 2. A video goes through setType,
 * showRewardedAds, result and resetResult, and its outcome counts only while a requested video
 * awaits one. Outcomes reported by the platform wait in a queue until the main thread drains it.
 */
#include "services/AdsManager.h"

#include <thread>

#include "engine/core/MainThread.h"
#include "engine/core/Random.h"
#include "progress/Storage.h"
#include "tests/progress/SaveFixture.h"

class AdsTest : public SaveFixture {
protected:
    void SetUp() override {
        SaveFixture::SetUp();
        // The manager is one shared instance, so its counter and turn of networks would carry over
        // between tests. The ads reference is bound before SetUp runs, so this reset must clear
        // the instance in place.
        AdsManager::resetForTesting();
    }
    AdsManager& ads = AdsManager::getInstance();

    // The end of a run as the game-over step runs it; answers what the player saw.
    std::string endRun() {
        // Both are needed: at counter 2 with no video ready the run falls through to showAds,
        // which shows nothing at that count.
        if (ads.isShowVideoAds() && ads.isVideoAvailable()) {
            ads.incrementCounters();
            return "video offer";
        }
        platform.clear();
        // Comes before incrementCounters because showAds goes by the runs already counted.
        // Counting first would move the first interstitial from run 2 to run 1.
        ads.showAds();
        ads.incrementCounters();
        const auto shown = platform.actions();
        return shown.empty() ? "nothing" : shown.front();
    }
};

TEST_F(AdsTest, PacingOverRunsWithoutVideos) {
    platform.adColonyAvailable = false;  // no video is ever ready
    // The counter at the start of these runs is 0, 1, 2, 0, 1, 2, 0, 1. Each 1 gives an
    // interstitial and the two networks take turns, so runs 2, 5 and 8 show one. Eight increments
    // leave 8 mod 3 = 2.
    const std::vector<std::string> expected = {
        "nothing", "admobShowFullscreenAd()",      "nothing",
        "nothing", "chartboostShowFullscreenAd()", "nothing",
        "nothing", "admobShowFullscreenAd()",
    };
    std::vector<std::string> seen;
    for (size_t run = 0; run < expected.size(); ++run) {
        seen.push_back(endRun());
    }
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(ads.getCounter(), 2);
}

TEST_F(AdsTest, TheThirdRunOffersAVideoWhenOneIsReady) {
    EXPECT_EQ(endRun(), "nothing");
    EXPECT_EQ(endRun(), "admobShowFullscreenAd()");
    EXPECT_TRUE(ads.isShowVideoAds());
    EXPECT_EQ(endRun(), "video offer");
    EXPECT_EQ(ads.getCounter(), 0);
}

TEST_F(AdsTest, AWatchedVideoHoldsTheCounterOnce) {
    ads.incrementCounters();
    ads.incrementCounters();
    ads.setType(0);
    ads.showRewardedAds();
    ads.result(true);
    // The counter is still 2, but a video just watched holds the offer back. The next increment
    // uses up that hold instead of counting, so the offer returns at 2.
    EXPECT_FALSE(ads.isShowVideoAds());
    ads.incrementCounters();  // skipped
    EXPECT_EQ(ads.getCounter(), 2);
    EXPECT_TRUE(ads.isShowVideoAds());
    ads.incrementCounters();
    EXPECT_EQ(ads.getCounter(), 0);
}

TEST_F(AdsTest, VideosAlternateNetworksStartingWithAdColony) {
    platform.adColonyAvailable = true;
    platform.vungleAvailable = false;
    EXPECT_TRUE(ads.isVideoAvailable());
    ads.showRewardedAds();
    EXPECT_FALSE(ads.isVideoAvailable());  // Vungle is next
    // Availability is not checked on this path: Vungle gets its call with no video ready, and the
    // turn still passes to AdColony.
    ads.showRewardedAds();
    ads.showRewardedAds();
    EXPECT_EQ(platform.actions(),
              (std::vector<std::string>{"adColonyShowVideo(false, false)", "vungleShowVideo()",
                                        "adColonyShowVideo(false, false)"}));
}

TEST_F(AdsTest, ResultCodes) {
    struct Case {
        const char* what;
        int type;
        bool viewed;
        int result;
        int coinsPaid;
        bool analytics;
    };
    const Case cases[] = {
        {"second chance watched", 0, true, AdsManager::kSecondChance, 0, true},
        {"second chance closed", 0, false, AdsManager::kNotWatched, 0, false},
        {"seven coins doubled", 7, true, AdsManager::kCoinsPaid, 14, true},
        {"seven coins closed early", 7, false, AdsManager::kNotWatched, 0, false},
    };
    for (const Case& c : cases) {
        AdsManager::resetForTesting();
        db->exec("DELETE FROM balances");
        ads.setType(c.type);
        ads.showRewardedAds();
        // Drops the call that started the video, so that only what result sends is compared below.
        platform.clear();
        ads.result(c.viewed);
        EXPECT_EQ(ads.getResult(), c.result) << c.what;
        EXPECT_TRUE(ads.getJustWatched()) << c.what;
        EXPECT_EQ(Wallet::getInstance().getItemBalance("currency_coin"), c.coinsPaid) << c.what;
        const std::vector<std::string> saw = {"flurryLogEvent(VideoAdSaw)",
                                              "gaSendEvent(Game, VideoAd, Saw, 1)",
                                              "gameAnalyticsLogEvent(Game:VideoAd:Saw)"};
        EXPECT_EQ(platform.calls, c.analytics ? saw : std::vector<std::string>{}) << c.what;
        ads.resetResult();
        EXPECT_EQ(ads.getResult(), AdsManager::kNothing);
    }
}

// Only the first outcome of a requested video counts: a second report, one after the request
// was given up, or one with no video asked for pays nothing and leaves the pacing alone.
TEST_F(AdsTest, AnOutcomeWithNoVideoAwaitedIsDropped) {
    ads.setType(7);
    ads.result(true);
    EXPECT_EQ(ads.getResult(), AdsManager::kNothing);
    EXPECT_FALSE(ads.getJustWatched());

    ads.showRewardedAds();
    EXPECT_TRUE(ads.isVideoRequested());
    ads.result(true);
    ads.result(true);
    ads.result(false);
    // The first report settles it: 7 coins double to 14, not 28, and the later false does not turn
    // this into kNotWatched.
    EXPECT_EQ(ads.getResult(), AdsManager::kCoinsPaid);
    EXPECT_EQ(Wallet::getInstance().getItemBalance("currency_coin"), 14);
    EXPECT_FALSE(ads.isVideoRequested());

    ads.resetResult();
    ads.showRewardedAds();
    ads.cancelRewardedVideo();
    ads.result(true);
    EXPECT_EQ(ads.getResult(), AdsManager::kNothing);
    EXPECT_EQ(Wallet::getInstance().getItemBalance("currency_coin"), 14);
}

TEST_F(AdsTest, TheOfferChoice) {
    struct Case {
        int coins;
        double r;
        int type;
    };
    // Coins are offered only from 2 coins up and with r above one half; exactly 0.5 still gives
    // type 0.
    const Case cases[] = {
        {7, 0.75, 7}, {7, 0.5, 0},  {7, 0.25, 0},
        {2, 0.99, 2}, {1, 0.99, 0}, {0, 0.99, 0},  // 0 or 1 coin: always the second chance
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AdsManager::offerType(c.coins, c.r), c.type) << c.coins << " at " << c.r;
    }
    // Drawn from the engine's random source: both offers come up, never coins for one coin.
    engine::Random::shared().seed(7);
    int doubles = 0;
    for (int i = 0; i < 200; ++i) {
        doubles += ads.chooseOffer(9) == 9 ? 1 : 0;
        EXPECT_EQ(ads.chooseOffer(1), 0);
    }
    EXPECT_GT(doubles, 60);
    EXPECT_LT(doubles, 140);
}

TEST_F(AdsTest, TheRateRuleWaitsWhileAVideoOfferIsDue) {
    // Enough session time for the pop-up, so the two answers differ only by the counter: 2 makes
    // an offer due, the third increment wraps it to 0.
    Storage::getInstance().addSessionTime(1500);
    ads.incrementCounters();
    ads.incrementCounters();
    EXPECT_FALSE(Storage::getInstance().shouldOpenRatePopUp(ads.isShowVideoAds()));
    ads.incrementCounters();
    EXPECT_TRUE(Storage::getInstance().shouldOpenRatePopUp(ads.isShowVideoAds()));
}

TEST_F(AdsTest, AnOutcomeFromAnotherThreadReachesTheWalletOnlyOnTheMainThread) {
    ads.setType(5);
    ads.showRewardedAds();
    // AdColony has the first turn, yet Vungle's entry point reports here: an outcome is not
    // matched to the network that was asked.
    std::thread platformSide([] { onRewardedVideoViewedVungle(true); });
    platformSide.join();
    EXPECT_EQ(ads.getResult(), AdsManager::kNothing);
    EXPECT_EQ(Wallet::getInstance().getItemBalance("currency_coin"), 0);
    engine::drainMainThreadQueue();  // the start of the next frame
    EXPECT_EQ(ads.getResult(), AdsManager::kCoinsPaid);
    EXPECT_EQ(Wallet::getInstance().getItemBalance("currency_coin"), 10);

    ads.resetResult();
    ads.showRewardedAds();
    std::thread other([] { onRewardedVideoViewedAdColony(false); });
    other.join();
    engine::drainMainThreadQueue();
    EXPECT_EQ(ads.getResult(), AdsManager::kNotWatched);
}
