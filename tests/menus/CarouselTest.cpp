// The hero line-up: the look of a hero by its distance from the middle, the glide's slowing,
// and the drag, glide and snaps on the real game.
#include <cmath>

#include "MenusFixture.h"
#include "game/Carousel.h"
#include "ui/MainMenu.h"

using namespace engine;

// ===== the formulas =====

TEST(CarouselLook, ScaleAndHeightFollowTheDistanceFromTheMiddle) {
    constexpr float w = 1536;
    const struct {
        float d, scale, height;
    } cases[] = {
        {0, 2, 375},           // in the middle: twice as large, lowest
        {384, 1.5f, 437.5f},   // a quarter width away
        {-384, 1.5f, 437.5f},  // either side
        {768, 1, 500},         // a neighbour's place
        {1536, 0, 625},        // no lower cap on the scale
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(carousel::heroScale(c.d, w), c.scale) << c.d;
        EXPECT_FLOAT_EQ(carousel::heroHeight(c.d, w), c.height) << c.d;
    }
    EXPECT_FLOAT_EQ(carousel::truncatedDistance(-12.9f), 12);
    EXPECT_FLOAT_EQ(carousel::truncatedDistance(7.99f), 7);
}

TEST(CarouselLook, SelectionDistanceIsMeasuredFromHalfTheWidthWithItsFractionDropped) {
    EXPECT_EQ(carousel::selectionDistance(768, 1536), 0);
    EXPECT_EQ(carousel::selectionDistance(772.9f, 1536), 4);
    EXPECT_EQ(carousel::selectionDistance(763.5f, 1536), 4);
    EXPECT_EQ(carousel::selectionDistance(0, 1536), 768);
}

TEST(CarouselGlide, SlowsByOnePixelAFrameAndEndsAtNine) {
    // A last finger step of 30 px halves to 15 on release: the line-up then moves 15, 14, 13,
    // 12, 11 and 10 px and snaps.
    int speed = carousel::releasedSpeed(30);
    std::vector<int> moves;
    while (speed != 0) {
        moves.push_back(speed);
        speed = carousel::slowDown(speed);
    }
    EXPECT_EQ(moves, (std::vector<int>{15, 14, 13, 12, 11, 10}));

    speed = carousel::releasedSpeed(-30);
    moves.clear();
    while (speed != 0) {
        moves.push_back(speed);
        speed = carousel::slowDown(speed);
    }
    EXPECT_EQ(moves, (std::vector<int>{-15, -14, -13, -12, -11, -10}));

    for (int step : {1, -1, 0}) {
        EXPECT_EQ(carousel::releasedSpeed(step), 0) << step;
    }
    EXPECT_EQ(carousel::slowDown(10), 0);
    EXPECT_EQ(carousel::slowDown(-10), 0);
    EXPECT_EQ(carousel::slowDown(11), 10);
}

// ===== on the real game =====

class Carousel_ : public MenuScenario {};

TEST_F(Carousel_, AThirtyPixelFlickGlidesFifteenToTenThenSnaps) {
    bootInMenu();
    drag(900, {-20, -30});  // the line-up moves left; the last step is 30 px
    lift();
    Hero& neighbour = hero(11);
    std::vector<int> moves;
    for (int frame = 0; frame < 6; ++frame) {
        const float before = neighbour.getPositionHeroX();
        frames(1);
        moves.push_back(static_cast<int>(std::lround(before - neighbour.getPositionHeroX())));
        if (frame < 5) {
            EXPECT_EQ(ui().differenceSwipe(), 15 - frame) << "the skins button sees the glide";
        }
    }
    EXPECT_EQ(moves, (std::vector<int>{15, 14, 13, 12, 11, 10}));
    EXPECT_EQ(ui().differenceSwipe(), 0);
    EXPECT_TRUE(neighbour.haveActions()) << "the snap runs at the end of the sixth frame";

    seconds(0.3f);
    EXPECT_EQ(game->getCurrentSkin(), 10);
    EXPECT_FLOAT_EQ(hero(10).getPositionHeroX(), 768);
    EXPECT_FLOAT_EQ(hero(10).getPositionHeroY(), 375);
    EXPECT_FLOAT_EQ(hero(11).getPositionHeroX(), 768 + 768);
    EXPECT_FLOAT_EQ(hero(9).getPositionHeroX(), 0);
}

TEST_F(Carousel_, AOnePixelLastStepSnapsAtOnce) {
    bootInMenu();
    for (float last : {-1.0f, 1.0f}) {
        drag(768, {-40, last});
        const int chooses = played(kChoose);
        lift();
        EXPECT_TRUE(hero(10).haveActions()) << last << ": the snap starts on the release";
        EXPECT_EQ(played(kChoose), chooses + 1) << last;
        EXPECT_EQ(ui().differenceSwipe(), 0);
        seconds(0.3f);
        EXPECT_FALSE(ui().inGame) << "a drag is not a tap";
        EXPECT_EQ(game->getCurrentSkin(), 10);
        EXPECT_FLOAT_EQ(hero(10).getPositionHeroX(), 768);
        EXPECT_FLOAT_EQ(hero(10).getPositionHeroY(), 375);
    }
}

TEST_F(Carousel_, TheGlideStopsWhereTheFirstHeroPassesThreeQuartersOfTheWidth) {
    settings->setInt("ScrollerPosition", 1);  // the first hero stands at the left edge
    bootInMenu();
    drag(300, {400, 400, 60});  // rightward, 860 px; the last step 60 px glides from 30
    lift();
    float furthest = hero(0).getPositionHeroX();
    bool spacingKept = true;
    for (int frame = 0; frame < 30; ++frame) {
        frames(1);
        furthest = std::max(furthest, hero(0).getPositionHeroX());
        if (!hero(0).haveActions()) {
            spacingKept = spacingKept && std::fabs(hero(1).getPositionHeroX() -
                                                   hero(0).getPositionHeroX() - 768) < 0.01f;
        }
    }
    EXPECT_GT(furthest, 0.75f * 1536);
    EXPECT_LT(furthest, 0.75f * 1536 + 30) << "no frame moves past the end";
    EXPECT_TRUE(spacingKept);
    EXPECT_EQ(ui().differenceSwipe(), 0);
    seconds(0.3f);
    EXPECT_EQ(game->getCurrentSkin(), 0);
    EXPECT_FLOAT_EQ(hero(0).getPositionHeroX(), 768);
    EXPECT_FLOAT_EQ(hero(1).getPositionHeroX(), 768 * 2);
}

TEST_F(Carousel_, TheChooseSoundPlaysOncePerHeroUntilAnotherHeroOrANewTouch) {
    bootInMenu();
    const int before = played(kChoose);
    // Slowly, 4 px at a time, from the middle hero to its right-hand neighbour and a little
    // back and forth around it.
    std::vector<float> steps(192, -4.0f);
    for (int i = 0; i < 3; ++i) {
        steps.push_back(3);
        steps.push_back(-3);
    }
    drag(1400, steps);
    EXPECT_EQ(game->getCurrentSkin(), 11);
    EXPECT_EQ(played(kChoose), before + 2) << "hero 10 as the finger starts, hero 11 once";
    lift();
    seconds(0.3f);
    const int afterSnap = played(kChoose);
    // A new touch may choose the same hero again.
    drag(700, {-2, 2});
    EXPECT_EQ(played(kChoose), afterSnap + 1);
    lift();
}

TEST_F(Carousel_, TheLineUpDoesNotMoveBeforeTheFirstRun) {
    boot();
    seconds(1.0f);
    const float x = hero(10).getPositionHeroX();
    drag(900, {-100, -30});
    EXPECT_FLOAT_EQ(hero(10).getPositionHeroX(), x);
    EXPECT_EQ(game->getCurrentSkin(), 10);
}

TEST_F(Carousel_, ARightwardGlideBlocksTheSkinsButton) {
    bootInMenu();
    drag(600, {20, 30});  // rightward: the speed is negative
    lift();
    frames(2);
    ASSERT_LT(ui().differenceSwipe(), 0);
    tapOn(item(ui().mainMenu().mainMenu.get(), "skins"));
    EXPECT_FALSE(ui().skinMenuOpen);
    seconds(1.0f);
    EXPECT_EQ(ui().differenceSwipe(), 0);
    tapOn(item(ui().mainMenu().mainMenu.get(), "skins"));
    EXPECT_TRUE(ui().skinMenuOpen) << "after the glide the button works";
}

TEST_F(Carousel_, AFingerThatStopsAGlideLeavesTheSkinsButtonWorking) {
    bootInMenu();
    drag(900, {-20, -30});
    lift();
    frames(2);
    ASSERT_GT(ui().differenceSwipe(), 0);
    touch(TouchPhase::Began, 0, 900, kLineUpY);  // lands during the glide
    EXPECT_EQ(ui().differenceSwipe(), 0);
    touch(TouchPhase::Ended, 0, 900, kLineUpY);
    seconds(0.6f);
    EXPECT_FLOAT_EQ(hero(game->getCurrentSkin()).getPositionHeroX(), 768);
    tapOn(item(ui().mainMenu().mainMenu.get(), "skins"));
    EXPECT_TRUE(ui().skinMenuOpen);
}
