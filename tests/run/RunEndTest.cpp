// Lives lost and the end of a run: the city's damage after a life, the last life ending input
// at once and the run a second later, the statistics, the best score, the second chance and
// the paid coins, and video results that come when no offer is open.
#include "RunFixture.h"
#include "ui/VideoWindow.h"

using namespace engine;

namespace {

constexpr const char* kStoneFall = "Halvorn_crystal_landing.mp3";
constexpr const char* kGameOver = "Halvorn__scoreback.mp3";

}  // namespace

class RunEnd_ : public RunScenario {
protected:
    // Loses lives by rocks landing, one frame each.
    void loseLives(int n) {
        for (int i = 0; i < n; ++i) {
            landRock();
            frames(1);
        }
    }
    // Makes the run's end offer a video: the pacing counter stands at 2.
    void offerVideoAtTheEnd() {
        AdsManager::getInstance().incrementCounters();
        AdsManager::getInstance().incrementCounters();
    }
};

TEST_F(RunEnd_, ALandedRockCostsALifeAndTheCityShowsItALittleLater) {
    startRun();
    landRock();
    frames(1);
    EXPECT_EQ(game->getRunEnd().getLives(), 2);
    EXPECT_TRUE(field().getMeteorits().empty());
    EXPECT_EQ(played(kStoneFall), 1);
    EXPECT_TRUE(ui().inGame);
    // The screen flashes first; the city shows the damage 0.3 s later.
    seconds(0.25f);
    EXPECT_EQ(game->getCity()->getShownLives(), 3);
    seconds(0.1f);
    EXPECT_EQ(game->getCity()->getShownLives(), 2);

    loseLives(1);
    seconds(0.35f);
    EXPECT_EQ(game->getRunEnd().getLives(), 1);
    EXPECT_EQ(game->getCity()->getShownLives(), 1);
}

TEST_F(RunEnd_, ADoomedRockThatLandsStillCostsALife) {
    startRun();
    landRock("lrr");
    field().getMeteorits().back()->setTag(-1);
    frames(1);
    EXPECT_EQ(game->getRunEnd().getLives(), 2);
    EXPECT_EQ(points(), 0);
}

TEST_F(RunEnd_, TheLastLifeEndsInputAtOnceAndTheRunOneSecondLater) {
    startRun();
    loseLives(2);
    Wallet::getInstance().giveItem("currency_point", 7);
    platform.clear();
    const int gameOvers = played(kGameOver);

    landRock();
    frames(1);
    EXPECT_EQ(game->getRunEnd().getLives(), 0);
    EXPECT_FALSE(ui().inGame);
    const int time = static_cast<int>(session.sessionTime);
    const std::vector<std::string> statistics = {
        "flurryLogEventWithParameters(Game, {Coins: 0, Score: 7, SessionTime: " +
            std::to_string(time) + "})",
        "gaSendEvent(Game, SessionParameters, Score, 7)",
        "gaSendEvent(Game, SessionParameters, Coins, 0)",
        "gaSendEvent(Game, SessionParameters, SessionTime, " + std::to_string(time) + ")",
        "gameAnalyticsLogEventWithValue(Game:SessionParameters:Score, 7)",
        "gameAnalyticsLogEventWithValue(Game:SessionParameters:Coins, 0)",
    };
    for (const std::string& call : statistics) {
        EXPECT_EQ(called(call), 1) << call;
    }
    EXPECT_EQ(platform.callsOf("gameAnalyticsLogEventWithValue").size(), 3u);

    // A tap in that second fires nothing.
    fire(2);
    frames(2);
    EXPECT_EQ(field().getShotCount(), 0u);

    seconds(0.85f);
    EXPECT_FALSE(ui().afterDeathOpen);
    EXPECT_EQ(AdsManager::getInstance().getCounter(), 0);
    seconds(0.2f);
    EXPECT_TRUE(ui().afterDeathOpen);
    EXPECT_EQ(AdsManager::getInstance().getCounter(), 1);
    EXPECT_EQ(played(kGameOver), gameOvers + 1);
    EXPECT_LT(session.sessionTime, 0.25f) << "the run's play time went to the total";
    EXPECT_GT(settings->getFloat("AllTime", 0), 1.0f);
}

struct BestScoreCase {
    int stored, score;
    int best;        // stored afterwards
    bool submitted;  // to the leaderboard, and shown as a new record
};

class BestScore : public RunEnd_, public ::testing::WithParamInterface<BestScoreCase> {};

TEST_P(BestScore, IsStoredTheMomentTheLastLifeIsLost) {
    const BestScoreCase c = GetParam();
    settings->setInt("bestScore", c.stored);
    platform.signedIn = true;
    startRun();
    loseLives(2);
    Wallet::getInstance().giveItem("currency_point", c.score);
    landRock();
    frames(1);
    // Not when the after-death menu opens a second later: a process ended before that keeps
    // the record.
    EXPECT_EQ(settings->getInt("bestScore", -1), c.best);
    EXPECT_EQ(
        called("playGamesSubmitScore(giant_guard_best_score, " + std::to_string(c.score) + ")"),
        c.submitted ? 1 : 0);
    EXPECT_EQ(ui().newBestScore, c.submitted);
}

INSTANTIATE_TEST_SUITE_P(RunEnd, BestScore,
                         ::testing::Values(BestScoreCase{5, 7, 7, true},
                                           BestScoreCase{5, 3, 5, false},
                                           BestScoreCase{5, 5, 5, false}));

TEST_F(RunEnd_, AContinuedRunSendsItsStatisticsOnlyOnce) {
    offerVideoAtTheEnd();
    startRun();
    loseLives(3);
    EXPECT_EQ(called("gaSendEvent(Game, SessionParameters, Coins, 0)"), 1);
    seconds(1.1f);
    ASSERT_TRUE(game->getRunEnd().isOfferPending()) << "no video was offered";
    EXPECT_FALSE(ui().afterDeathOpen);

    // No coins were collected, so the offer is the second chance; the video is watched.
    ASSERT_TRUE(waitForGate(UIManager::Screen::VideoWindow));
    ui().videoWindow().adVideoOkCallBack(nullptr);
    AdsManager::getInstance().result(true);
    frames(1);
    EXPECT_EQ(game->getRunEnd().getLives(), 1);
    EXPECT_TRUE(game->getRunEnd().isContinued());
    ui().videoWindow().continueCallback(nullptr, TouchPhase::Ended);
    ASSERT_TRUE(ui().inGame) << "OK after the second chance continues the run";

    seconds(0.5f);
    loseLives(1);
    EXPECT_EQ(game->getRunEnd().getLives(), 0);
    EXPECT_EQ(called("gaSendEvent(Game, SessionParameters, Coins, 0)"), 1);
    seconds(1.1f);
    // Just after a watched video the pacing offers nothing: the run ends in the menu.
    EXPECT_TRUE(ui().afterDeathOpen);
    EXPECT_FALSE(game->getRunEnd().isContinued());
    EXPECT_EQ(called("gaSendEvent(Game, SessionParameters, Coins, 0)"), 1);
}

TEST_F(RunEnd_, PaidCoinsEndTheRunAndItsMissionIsCheckedOnce) {
    offerVideoAtTheEnd();
    startRun();  // mission 0, one run started, is done at this run's end
    loseLives(3);
    seconds(1.1f);
    ASSERT_TRUE(game->getRunEnd().isOfferPending());
    // The double-coins offer for 4 coins, watched.
    AdsManager::getInstance().setType(4);
    const int before = coins();
    ASSERT_TRUE(waitForGate(UIManager::Screen::VideoWindow));
    ui().videoWindow().adVideoOkCallBack(nullptr);
    AdsManager::getInstance().result(true);
    frames(1);
    EXPECT_EQ(coins(), before + 8);
    EXPECT_EQ(settings->getInt("Mission", -1), 1);
    EXPECT_EQ(ui().pendingMission, 1);
    seconds(0.5f);
    EXPECT_LE(game->getChildByName("house1")->getBoundingBox().getMaxY(),
              game->getVisibleOrigin().y)
        << "the city is back at rest";

    // OK goes on to the after-death menu without checking the mission again.
    ui().videoWindow().continueCallback(nullptr, TouchPhase::Ended);
    frames(2);
    EXPECT_TRUE(ui().afterDeathOpen);
    EXPECT_EQ(ui().pendingMission, 1);
    EXPECT_EQ(settings->getInt("Mission", -1), 1);
}

TEST_F(RunEnd_, ADeclinedOfferEndsTheRunOnceEvenIfAskedTwice) {
    settings->setInt("Mission", 6);  // 10 seconds over any number of runs
    offerVideoAtTheEnd();
    startRun();
    seconds(2);
    loseLives(3);
    const float played = game->getGameTime();
    seconds(1.1f);
    ASSERT_TRUE(game->getRunEnd().isOfferPending());
    ASSERT_TRUE(waitForGate(UIManager::Screen::VideoWindow));
    ui().videoWindow().adVideoCloseWindowCallback(nullptr);
    frames(1);
    EXPECT_TRUE(ui().afterDeathOpen);
    EXPECT_FLOAT_EQ(settings->getFloat("TimeCounter", -1), played);
    // A second tap on the closing window's icon.
    ui().adWindowCloseRequested = true;
    frames(2);
    EXPECT_FALSE(ui().adWindowCloseRequested);
    EXPECT_FLOAT_EQ(settings->getFloat("TimeCounter", -1), played);
}

TEST_F(RunEnd_, AVideoResultWithNoOfferOpenChangesNothing) {
    startRun();
    loseLives(1);
    // A video started and watched, but no run of this game is waiting for it.
    AdsManager::getInstance().setType(0);
    AdsManager::getInstance().showRewardedAds();
    AdsManager::getInstance().result(true);
    frames(1);
    EXPECT_EQ(AdsManager::getInstance().getResult(), AdsManager::kNothing);
    EXPECT_EQ(game->getRunEnd().getLives(), 2);
    EXPECT_FALSE(game->getRunEnd().isContinued());
    EXPECT_TRUE(ui().inGame);
}
