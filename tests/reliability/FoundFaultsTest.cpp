// Faults the monkey, the kills and the fuzzers found, each replayed from its input on the real
// game so that it stays fixed.
#include "progress/Roster.h"
#include "tests/game/GameHarness.h"
#include "ui/Hud.h"
#include "ui/UIManager.h"

using namespace engine;

class FoundFaults : public GameScenario {};

// An old save with every star hero due: the heroes are presented one after the other. The
// mission panel settling again in the middle of one (a mission skipped, the menu reopened)
// started a second presentation of the same hero, whose end selected line-up slot -1 and
// crashed the next frame that touched the selected hero.
TEST_F(FoundFaults, MenuSettlingDuringAHeroPresentationStartsNoSecondOne) {
    skipTutorial();
    settings->setInt("Mission", 200);
    boot();
    frames(10);  // the first presentation is under way
    for (int i = 0; i < 40 * 60; ++i) {
        if (i % 45 == 0) {
            game->getUIManager()->hud().changeMission();
        }
        frames(1);
        ASSERT_GE(game->getCurrentSkin(), 0) << "frame " << i;
        ASSERT_LT(game->getCurrentSkin(), static_cast<int>(game->getHeroes().size()))
            << "frame " << i;
    }
    for (int i = 0; i < kStarHeroCount; ++i) {
        EXPECT_EQ(Wallet::getInstance().getItemBalance(
                      std::string(kRoster[static_cast<size_t>(i)].name) + "_id"),
                  1)
            << kRoster[static_cast<size_t>(i)].name;
    }
}
