// What each tutorial stage lets the rest of the game do, read from the stored steps alone.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/MemorySettings.h"
#include "engine/core/Services.h"
#include "game/Tutorial.h"

namespace {

class Stages : public ::testing::Test {
protected:
    void SetUp() override { engine::services::setSettings(&store); }
    void TearDown() override { engine::services::setSettings(nullptr); }
    // Steps 1 to done-1 done: the tutorial stands at stage `stage`.
    void standAt(int stage) {
        for (int step = 1; step <= 8; ++step) {
            store.setBool("TutorialStep" + std::to_string(step), step < stage);
        }
    }
    engine::MemorySettings store;
};

struct StageRow {
    int stage;
    bool redRefused, blueRefused, singleRefused, pauseAllowed, bubbles, littleOnly, carouselLocked;
    float speed;
};

// One row per stage, as the first runs go.
constexpr StageRow kStages[] = {
    {1, false, true, false, false, false, true, true, 0},
    {2, false, true, false, false, false, true, false, 0},
    {3, true, false, false, false, false, true, false, 0},
    {4, false, false, false, false, false, true, false, 16},
    {5, true, false, false, false, false, true, false, 5},
    {6, false, true, false, false, false, true, false, 0},
    {7, false, true, false, false, true, false, false, 0},
    {8, false, false, true, false, true, false, false, 0},
    {9, false, false, false, true, true, false, false, 0},
};

}  // namespace

TEST_F(Stages, AFirstLaunchStandsAtStageOne) {
    TutorialStage gates;
    gates.load();
    EXPECT_EQ(gates.stage(), 1);
}

TEST_F(Stages, EachStageGatesShotsRocksBubblesAndPause) {
    for (const StageRow& row : kStages) {
        SCOPED_TRACE("stage " + std::to_string(row.stage));
        standAt(row.stage);
        TutorialStage gates;
        gates.load();
        EXPECT_EQ(gates.stage(), row.stage);
        EXPECT_EQ(gates.redShotRefused(), row.redRefused);
        EXPECT_EQ(gates.blueShotRefused(), row.blueRefused);
        EXPECT_EQ(gates.singleShotsRefused(), row.singleRefused);
        EXPECT_EQ(gates.pauseAllowed(), row.pauseAllowed);
        EXPECT_EQ(gates.bubblesAllowed(), row.bubbles);
        EXPECT_EQ(gates.littleRocksOnly(), row.littleOnly);
        EXPECT_EQ(gates.carouselLocked(), row.carouselLocked);
        EXPECT_FLOAT_EQ(gates.speedOverride(), row.speed);
    }
}

TEST_F(Stages, TheStageIsTheFirstStepNotDoneEvenWithALaterOneStored) {
    // Steps are stored in order; a save that says otherwise still teaches the first missing one.
    standAt(9);
    store.setBool("TutorialStep3", false);
    TutorialStage gates;
    gates.load();
    EXPECT_EQ(gates.stage(), 3);
}
