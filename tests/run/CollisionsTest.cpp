// Shots fired by taps against rocks and bubbles: points for each size, growth on the wrong
// colour and the big rock's blast, two shots in one frame on one little rock, a doomed rock
// landing, coins and hearts caught or burst, and nothing paid twice or after the run.
#include "RunFixture.h"
#include "engine/render/Label.h"
#include "ui/MainMenu.h"

using namespace engine;

namespace {

// A rock or bubble carries its colour as its tag while it can still be hit, and fire() takes the
// same values. Once it is hit for good the tag drops below both of them, so no later shot can
// match it by colour.
constexpr int kRed = 1, kBlue = 2;
constexpr const char* kStoneDestruction = "Halvorn_crystal_destroy.mp3";
constexpr const char* kStoneBlast = "Halvorn_exlpode_in_air.mp3";
constexpr const char* kCoinCollect = "Halvorn__Coin_pickup.mp3";
constexpr const char* kBonusRemove = "Halvorn__Fail_catch.mp3";
constexpr const char* kHeartCollect = "Halvorn__Heart_gain.mp3";

}  // namespace

// The tests place a rock or bubble over a shot, or wait for a shot to reach it, then step frames.
// Sizes are read from the rock's name (l, m, b in its first letter), outcomes from its tag, the
// lives, points, coins and sound counts.
class Collisions : public RunScenario {
protected:
    // Fires one shot and steps until it has hit something or left the field.
    void shootAndWait(int colour) {
        // The wait ends when the count is back at this number, so a spent shot and one that flew
        // out of the field look alike here; the caller has to check what was hit. A failed ASSERT
        // leaves only this helper, and the test goes on with its next line.
        const size_t before = field().getShotCount();
        fire(colour);
        ASSERT_EQ(field().getShotCount(), before + 1) << "the tap fired no shot";
        ASSERT_TRUE(stepUntil([&] { return field().getShotCount() == before; }, 4));
        frames(8);  // the rock's flash changes it half-way through
    }
    // The shot named `n` (shots are named by the count of shots fired in the run).
    Node* shot(int n) { return game->getChildByName(std::to_string(n)); }
};

// Each shot of the rock's own colour takes it down one size: "bbr" becomes "mbr", then "lbr", and
// the third shot destroys it. Only that last shot scores.
TEST_F(Collisions, RightColourShotsShrinkARockAndDestroyTheLittleOneForAPoint) {
    struct Case {
        const char* rock;
        int colour;
        std::vector<std::string> sizes;  // the rock's name after each shot but the last
    };
    // One, two and three shots: six in all for three points, so paying per shot instead of per
    // rock would show.
    const Case cases[] = {
        {"lbr", kBlue, {}},
        {"mrr", kRed, {"lrr"}},
        {"bbr", kBlue, {"mbr", "lbr"}},
    };
    startRun();
    // The mission is set before any rock is shot, so all three count towards it, and 30 is far
    // enough off that it cannot be completed during the test.
    settings->setInt("Mission", 1);  // 30 rocks of any colour
    game->getMissions()->checkMission();
    int expectedPoints = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rock);
        // With no other rock on the field, the check that the list is empty after the last shot
        // speaks for this case's rock alone.
        clearRocks();
        const Ptr<Sprite> rock = placeRock(c.rock, 768, 1300);
        for (const std::string& size : c.sizes) {
            shootAndWait(c.colour);
            EXPECT_EQ(rock->getName(), size);
            EXPECT_TRUE(onField(rock));
            EXPECT_EQ(points(), expectedPoints) << "a rock that only shrank scores nothing";
        }
        // Sound counts add up over the whole run, so each case compares with its own starting
        // number.
        const int destroyed = played(kStoneDestruction);
        shootAndWait(c.colour);
        EXPECT_FALSE(onField(rock));
        EXPECT_TRUE(field().getMeteorits().empty());
        EXPECT_EQ(points(), ++expectedPoints);
        EXPECT_EQ(played(kStoneDestruction), destroyed + 1);
    }
    EXPECT_EQ(game->getPowers().getCharge(), 3) << "each destroyed rock charges the super power";
    EXPECT_FLOAT_EQ(game->getMissions()->getCounter(), 3);
    EXPECT_EQ(game->getRunEnd().getLives(), 3);
}

TEST_F(Collisions, AShrunkRockTakesTheTrailAndCentreOfItsNewSize) {
    startRun();
    const Ptr<Sprite> rock = placeRock("bbr", 768, 1300);
    shootAndWait(kBlue);
    ASSERT_EQ(rock->getName(), "mbr");
    // The cast gives null both when the child is missing and when it is no particle system, so the
    // ASSERT below covers either.
    auto* trail = dynamic_cast<ParticleSystem*>(rock->getChildByName("paritcles"));
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->getPosVar(), Vec2(40, 10));
    EXPECT_FLOAT_EQ(trail->getEmissionRate(), 200);
    const Size size = rock->getContentSize();
    // Half of the new size is the new centre; a trail or flash left at the centre of the bigger
    // picture would fail here.
    EXPECT_EQ(trail->getPosition(), Vec2(size.width / 2, size.height / 2));
    EXPECT_EQ(rock->getChildByName("flash")->getPosition(), Vec2(size.width / 2, size.height / 2));
    EXPECT_FLOAT_EQ(rock->getChildByName("flash")->getScale(), 0) << "the flash is over";
}

// Growth keeps the rock's colour, so red stays wrong for it throughout: "lbr" becomes "mbr", then
// "bbr", and the third shot blasts it, taking the lives from 3 to 2.
TEST_F(Collisions, WrongColourShotsGrowARockAndBlastTheBigOneForALifeAndNoPoint) {
    startRun();
    const Ptr<Sprite> rock = placeRock("lbr", 768, 1300);
    shootAndWait(kRed);
    EXPECT_EQ(rock->getName(), "mbr");
    EXPECT_EQ(rock->getTag(), kBlue);
    // The pointer is used again after the second shot, so the test relies on growth adjusting this
    // same child instead of replacing it.
    auto* trail = dynamic_cast<ParticleSystem*>(rock->getChildByName("paritcles"));
    EXPECT_EQ(trail->getPosVar(), Vec2(40, 10));
    shootAndWait(kRed);
    EXPECT_EQ(rock->getName(), "bbr");
    EXPECT_EQ(trail->getPosVar(), Vec2(60, 10));
    EXPECT_FLOAT_EQ(trail->getEmissionRate(), 300);
    EXPECT_EQ(game->getRunEnd().getLives(), 3);

    shootAndWait(kRed);
    EXPECT_FALSE(onField(rock));
    EXPECT_EQ(game->getRunEnd().getLives(), 2);
    EXPECT_EQ(points(), 0);
    EXPECT_EQ(played(kStoneBlast), 1);
    EXPECT_EQ(game->getPowers().getCharge(), 0);
}

// The first shot makes the medium rock due to grow and the second comes before its flash has
// changed it. Both must count, medium to big and big to blast, or the life would not be lost.
TEST_F(Collisions, TwoWrongShotsOnAMediumRockInOneFlashStillCostTheBlastsLife) {
    startRun();
    // Two red taps in one frame: both shots wait at the hands, where the rock is.
    fire(kRed);
    fire(kRed);
    const Node* first = shot(0);
    ASSERT_NE(first, nullptr);
    // The rock is placed after the taps because its position is taken from the waiting shot, close
    // enough above it to be hit in the next frame.
    const Ptr<Sprite> rock = placeRock("mbr", first->getPositionX(), first->getPositionY() + 60);
    frames(1);
    EXPECT_EQ(field().getShotCount(), 0u) << "both shots hit the medium rock";
    frames(8);
    EXPECT_FALSE(onField(rock));
    EXPECT_EQ(game->getRunEnd().getLives(), 2);
    EXPECT_EQ(played(kStoneBlast), 1);
    EXPECT_EQ(points(), 0);
}

// The tag turns to -1 at the hit, while the rock itself stays until its flash has run. The second
// shot must skip it in between, or the rock would be paid for twice.
TEST_F(Collisions, TwoShotsOnOneLittleRockInOneFrameScoreOnceAndTheSecondFliesOn) {
    startRun();
    fire(kBlue);
    fire(kBlue);
    const Node* first = shot(0);
    ASSERT_NE(first, nullptr);
    const Ptr<Sprite> rock = placeRock("lbr", first->getPositionX(), first->getPositionY() + 40);
    frames(1);
    EXPECT_EQ(rock->getTag(), -1) << "the first shot dooms the rock";
    EXPECT_EQ(field().getShotCount(), 1u) << "the second passes through it";
    frames(8);
    EXPECT_FALSE(onField(rock));
    EXPECT_EQ(points(), 1);
    EXPECT_EQ(played(kStoneDestruction), 1);
    EXPECT_EQ(field().getShotCount(), 1u);
}

// Each shot meets what lies over it, also after another shot was spent earlier in the frame.
TEST_F(Collisions, TwoShotsInOneFrameEachHitTheRockOrBubbleOverThem) {
    // One run serves both passes, so shot numbers run on: 0 and 1 meet the rocks, 2 and 3 the
    // bubbles.
    startRun();
    for (const bool bubbles : {false, true}) {
        SCOPED_TRACE(bubbles ? "bubbles" : "rocks");
        fire(kBlue);
        fire(kRed);
        const Node* blue = shot(bubbles ? 2 : 0);
        const Node* red = shot(bubbles ? 3 : 1);
        ASSERT_NE(blue, nullptr);
        ASSERT_NE(red, nullptr);
        const int before = coins();
        const Ptr<Sprite> overBlue =
            bubbles ? placeBubble(false, kBlue, blue->getPositionX(), blue->getPositionY() + 30)
                    : placeRock("lbr", blue->getPositionX(), blue->getPositionY() + 40);
        const Ptr<Sprite> overRed =
            bubbles ? placeBubble(false, kRed, red->getPositionX(), red->getPositionY() + 30)
                    : placeRock("lrr", red->getPositionX(), red->getPositionY() + 40);
        frames(1);
        EXPECT_EQ(field().getShotCount(), 0u);
        // A hit rock must have a negative tag; for a bubble it is enough that the tag is below
        // kRed, the lowest colour.
        EXPECT_LT(overBlue->getTag(), bubbles ? 1 : 0);
        EXPECT_LT(overRed->getTag(), bubbles ? 1 : 0);
        if (bubbles) {
            EXPECT_EQ(coins(), before + 2);
        }
        // Well beyond the 8 frames a rock's flash needs, so the hit rocks are gone before the
        // second pass fires.
        frames(30);
    }
}

// Being hit does not take a rock out of play: until the flash removes it, it can still land and
// cost a life, and then the pending point must be dropped.
TEST_F(Collisions, ARockDoomedByAHitThatLandsCostsALifeAndScoresNothing) {
    startRun();
    fire(kBlue);
    const Node* first = shot(0);
    ASSERT_NE(first, nullptr);
    const Ptr<Sprite> rock = placeRock("lbr", first->getPositionX(), first->getPositionY() + 40);
    frames(1);
    ASSERT_EQ(rock->getTag(), -1);
    // Before its flash ends, the rock reaches the ground.
    rock->setPositionY(-200);
    frames(1);
    EXPECT_FALSE(onField(rock));
    EXPECT_EQ(game->getRunEnd().getLives(), 2);
    // Longer than the flash would have lasted, so a point still paid at its end would be seen.
    frames(10);
    EXPECT_EQ(points(), 0) << "a rock that reached the city is not paid for";
}

TEST_F(Collisions, ACoinOfTheShotsColourFliesToTheHeroAndPaysOneCoinAnotherBursts) {
    struct Case {
        int shotColour;
        bool paid;
    };
    startRun();
    settings->setInt("Mission", 2);  // 6 coins
    game->getMissions()->checkMission();
    int expectedCoins = coins();
    int caught = 0;
    for (const Case c : {Case{kRed, true}, Case{kBlue, false}}) {
        SCOPED_TRACE(c.paid ? "same colour" : "other colour");
        const Ptr<Sprite> coin = placeBubble(false, kRed, 768, 1300);
        const int collectSounds = played(kCoinCollect), burstSounds = played(kBonusRemove);
        fire(c.shotColour);
        // Two ways to end: a caught coin gets a negative tag but stays on the field, a burst one
        // may leave it at once.
        ASSERT_TRUE(stepUntil([&] { return coin->getTag() < 0 || !onField(coin); }));
        if (c.paid) {
            ++expectedCoins;
            ++caught;
            EXPECT_EQ(ui().mainMenu().coinsLabel->getString(), std::to_string(expectedCoins))
                << "the counter shows the coin in the frame it is caught";
            EXPECT_TRUE(onField(coin)) << "it flies to the hero first";
            EXPECT_EQ(played(kCoinCollect), collectSounds + 1);
            seconds(0.3f);
        } else {
            EXPECT_EQ(played(kBonusRemove), burstSounds + 1);
        }
        EXPECT_FALSE(onField(coin));
        EXPECT_TRUE(field().getCoins().empty());
        EXPECT_EQ(coins(), expectedCoins);
        // The burst coin must not count, so the counter stays at 1 in the second case.
        EXPECT_FLOAT_EQ(game->getMissions()->getCounter(), static_cast<float>(caught));
        EXPECT_EQ(field().getShotCount(), 0u) << "the shot that met the bubble is gone";
    }
}

// The caught coin stays on the field while it flies, right where the second red shot is, so only
// its changed tag keeps it from paying again.
TEST_F(Collisions, ABubbleFlyingToTheHeroIsNotPaidAgain) {
    startRun();
    fire(kRed);
    fire(kRed);
    const Node* first = shot(0);
    ASSERT_NE(first, nullptr);
    const int before = coins();
    placeBubble(false, kRed, first->getPositionX(), first->getPositionY() + 30);
    frames(1);
    EXPECT_EQ(coins(), before + 1);
    EXPECT_EQ(field().getShotCount(), 1u) << "the second shot passes the caught coin";
    frames(3);
    EXPECT_EQ(coins(), before + 1);
}

// Lives go 3, 2, 3, 4 and back to 3, while the city shows no more than three.
TEST_F(Collisions, AHeartGivesALifeBackAndAtThreeLivesAFourthTheHudDoesNotShow) {
    startRun();
    landRock();
    frames(1);
    seconds(0.4f);
    ASSERT_EQ(game->getRunEnd().getLives(), 2);
    ASSERT_EQ(game->getCity()->getShownLives(), 2);

    const Ptr<Sprite> heart = placeBubble(true, kBlue, 768, 1300);
    fire(kBlue);
    ASSERT_TRUE(stepUntil([&] { return heart->getTag() < 0; }));
    EXPECT_EQ(game->getRunEnd().getLives(), 3);
    EXPECT_EQ(game->getCity()->getShownLives(), 3);
    EXPECT_EQ(played(kHeartCollect), 1);
    seconds(0.3f);
    EXPECT_FALSE(onField(heart));

    // One more at three lives: kept as a fourth, the hearts and the city as they are.
    const Ptr<Sprite> extra = placeBubble(true, kRed, 768, 1300);
    fire(kRed);
    ASSERT_TRUE(stepUntil([&] { return extra->getTag() < 0; }));
    EXPECT_EQ(game->getRunEnd().getLives(), 4);
    EXPECT_EQ(game->getCity()->getShownLives(), 3);
    const Node* lives = game->getChildByName("substrateLifes");
    ASSERT_NE(lives, nullptr);
    for (const char* name : {"heart1", "heart2", "heart3"}) {
        EXPECT_EQ(lives->getChildByName(name)->getOpacity(), 255) << name;
    }
    // The landing uses up the fourth life first.
    landRock();
    frames(1);
    EXPECT_EQ(game->getRunEnd().getLives(), 3);
}

// The blast ends the run partway through a frame, and the coin within reach of the second shot
// must then pay nothing.
TEST_F(Collisions, BubblesPayNothingInTheFrameThatTookTheLastLife) {
    startRun();
    for (int i = 0; i < 2; ++i) {
        landRock();
        frames(1);
    }
    ASSERT_EQ(game->getRunEnd().getLives(), 1);
    // Two red shots wait at the hands: the first blasts a big blue rock (the last life), the
    // second meets a red coin in the same frame.
    fire(kRed);
    fire(kRed);
    const Node* first = shot(0);
    ASSERT_NE(first, nullptr);
    const int before = coins();
    placeRock("bbr", first->getPositionX(), first->getPositionY() + 100);
    placeBubble(false, kRed, first->getPositionX(), first->getPositionY());
    frames(1);
    EXPECT_EQ(game->getRunEnd().getLives(), 0);
    EXPECT_FALSE(ui().inGame);
    frames(20);
    EXPECT_EQ(coins(), before);
    EXPECT_TRUE(field().getCoins().empty()) << "the field is cleared";
}

// Five landings against three lives: the count must stop at 0, yet every rock is still removed and
// heard.
TEST_F(Collisions, FiveRocksReachingTheGroundInOneFrameAreAllTakenAndEndTheRunOnce) {
    startRun();
    const char* names[] = {"lbr", "mrr", "bbr", "lrr", "mbr"};
    std::vector<Ptr<Sprite>> rocks;
    for (const char* name : names) {
        landRock(name);
        // The list gives up its rocks when they land; these pointers keep them alive for the
        // checks below.
        rocks.push_back(field().getMeteorits().back());
    }
    frames(1);
    EXPECT_EQ(game->getRunEnd().getLives(), 0);
    EXPECT_TRUE(field().getMeteorits().empty());
    for (const Ptr<Sprite>& rock : rocks) {
        EXPECT_FALSE(onField(rock)) << rock->getName();
    }
    EXPECT_EQ(played("Halvorn_crystal_landing.mp3"), 5);
    seconds(1.5f);
    EXPECT_TRUE(ui().afterDeathOpen);
    // Ending the run once per rock landed after the last life would send this more than once.
    EXPECT_EQ(called("gaSendEvent(Game, SessionParameters, Score, 0)"), 1) << "one end of the run";
}

// Nine rocks bring the charge to 9, which is still too little: two fingers down must not start the
// boosterAttack.
TEST_F(Collisions, NineDestroyedRocksLeaveTwoFingersFiringAnOrdinaryShot) {
    startRun();
    for (int i = 0; i < 9; ++i) {
        placeRock("lrr", 768, 800 + 125.0f * i);
        fire(kRed);
    }
    ASSERT_TRUE(stepUntil([&] { return field().getMeteorits().empty(); }, 6));
    frames(8);
    ASSERT_EQ(points(), 9);
    ASSERT_EQ(game->getPowers().getCharge(), 9);

    touch(TouchPhase::Began, 0, kLeftX, kTapY);
    touch(TouchPhase::Began, 1, kRightX, kTapY);
    touch(TouchPhase::Ended, 1, kRightX, kTapY);
    EXPECT_EQ(game->getChildByName("boosterAttack"), nullptr);
    EXPECT_EQ(field().getShotCount(), 1u);
    // The nine shots above were 0 to 8, so this one is named 9.
    const Node* fired = shot(9);
    ASSERT_NE(fired, nullptr);
    EXPECT_EQ(fired->getTag(), kRed) << "the finger lifted on the right fires red";
    touch(TouchPhase::Ended, 0, kLeftX, kTapY);
    EXPECT_EQ(field().getShotCount(), 2u) << "the other finger lifting fires too";
}
