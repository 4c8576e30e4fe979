// One whole run played by touches only: a tap on the middle hero, shots at the lowest rock in
// its colour for a while, then rocks let through until the last life, and the after-death
// menu a second later. What the run leaves: its statistics, the score in the wallet, the best
// score, the mission progress.
#include "RunFixture.h"

using namespace engine;

class WholeRun : public RunScenario {
protected:
    // The lowest rock still worth a shot, or null.
    const Sprite* lowestRock() {
        const Sprite* lowest = nullptr;
        for (const Ptr<Sprite>& rock : field().getMeteorits()) {
            if (rock->getTag() > 0 && (!lowest || rock->getPositionY() < lowest->getPositionY())) {
                lowest = rock.get();
            }
        }
        return lowest;
    }
};

TEST_F(WholeRun, PlayedByTouchesToTheAfterDeathMenu) {
    keepSpawnedRocks = true;
    skipTutorial();
    settings->setInt("Mission", 1);  // 30 rocks of any colour, over runs
    boot();
    frames(40);
    ASSERT_TRUE(ui().mainMenuShown);
    waitUntilMenuTakesTaps();
    tap(768, 700);
    frames(1);
    ASSERT_TRUE(ui().inGame);

    // Twenty seconds of shooting at the lowest rock in its own colour, a tap every half second.
    for (int step = 0; step < 40 && ui().inGame; ++step) {
        if (const Sprite* rock = lowestRock()) {
            const bool red = rock->getTag() == 1;
            tap(red ? kRightX : kLeftX, kTapY);
        }
        seconds(0.5f);
    }
    const int scored = points();
    EXPECT_GT(scored, 3) << "the shots destroyed rocks";
    ASSERT_TRUE(ui().inGame) << "shooting every rock down keeps all lives for 20 s";

    // Then the rocks come through.
    ASSERT_TRUE(stepUntil([&] { return !ui().inGame; }, 40)) << "the run never ended";
    EXPECT_EQ(game->getRunEnd().getLives(), 0);
    EXPECT_EQ(points(), scored) << "no point after the last life";
    ASSERT_TRUE(stepUntil([&] { return ui().afterDeathOpen; }, 1.2f)) << "no after-death menu";

    const auto statistics =
        std::count_if(platform.calls.begin(), platform.calls.end(), [](const std::string& c) {
            return c.rfind("flurryLogEventWithParameters(Game, ", 0) == 0;
        });
    EXPECT_EQ(statistics, 1) << "one set of statistics";
    EXPECT_EQ(called("gaSendEvent(Game, SessionParameters, Score, " + std::to_string(scored) + ")"),
              1);
    EXPECT_EQ(called("gaSendEvent(Game, SessionParameters, Coins, 0)"), 1);
    EXPECT_EQ(Wallet::getInstance().getItemBalance("currency_point"), scored);
    EXPECT_EQ(settings->getInt("bestScore", -1), scored);
    EXPECT_EQ(settings->getInt("Counter", -1), scored)
        << "the mission counted every destroyed rock";
    EXPECT_EQ(settings->getInt("Mission", -1), 1);

    // A tap on the background goes back to the main menu.
    seconds(0.5f);
    tap(768, 1000);
    ASSERT_TRUE(stepUntil([&] { return ui().mainMenuShown && !ui().afterDeathOpen; }, 2));
}
