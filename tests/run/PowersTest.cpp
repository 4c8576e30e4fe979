// The super power released by touches: the wave takes one rock a frame for a point that does
// not charge the next super power, collects bubbles above the hero whatever their colour, and
// goes with the field when the run ends. The crown and the glows between runs.
#include "RunFixture.h"
#include "hero/Hero.h"

using namespace engine;

class Powers_ : public RunScenario {
protected:
    // The bar full (as after ten destroyed rocks), then both halves held and the right finger
    // lifted.
    void releaseSuperPower() {
        game->getPowers().fillCharge();
        ASSERT_GE(game->getPowers().getCharge(), 10);
        touch(TouchPhase::Began, 0, kLeftX, kTapY);
        touch(TouchPhase::Began, 1, kRightX, kTapY);
        touch(TouchPhase::Ended, 1, kRightX, kTapY);
        ASSERT_NE(wave(), nullptr) << "no wave";
    }
    Node* wave() { return game->getChildByName("boosterAttack"); }
    float heroY() { return game->currentHero().getPositionHeroY(); }
};

TEST_F(Powers_, LiftingOneOfTwoFingersReleasesOneWaveAndNoShot) {
    startRun();
    releaseSuperPower();
    EXPECT_EQ(field().getShotCount(), 0u);
    EXPECT_EQ(game->getPowers().getCharge(), 0) << "the bar empties";
    EXPECT_NE(game->getParticleBatch()->getChildByName("boosterParticles"), nullptr);
    touch(TouchPhase::Ended, 0, kLeftX, kTapY);
    EXPECT_EQ(field().getShotCount(), 0u) << "the second finger lifting fires nothing";
    // The wave flies 0.15 + 0.15 + 3 s and leaves with its trail.
    seconds(3.2f);
    EXPECT_NE(wave(), nullptr);
    seconds(0.2f);
    EXPECT_EQ(wave(), nullptr);
    EXPECT_EQ(game->getParticleBatch()->getChildByName("boosterParticles"), nullptr);
}

TEST_F(Powers_, TheWaveDestroysFiveRocksInItsPathOverFiveFramesWithoutChargingTheBar) {
    startRun();
    std::vector<Ptr<Sprite>> rocks;
    const char* names[] = {"lbr", "mrr", "bbr", "lrr", "mbr"};
    for (int i = 0; i < 5; ++i) {
        rocks.push_back(placeRock(names[i], 468 + 150.0f * i, 1500));
        // Bottoms level, so that the wave meets all five in one frame.
        rocks.back()->setPositionY(1500 + 0.5f * rocks.back()->getContentSize().height);
    }
    rocks[2]->setTag(-1);  // doomed rocks are taken too
    releaseSuperPower();
    ASSERT_TRUE(stepUntil([&] { return field().getMeteorits().size() < 5; }, 3));
    for (size_t left = 4; left > 0; --left) {
        EXPECT_EQ(field().getMeteorits().size(), left);
        frames(1);
    }
    EXPECT_TRUE(field().getMeteorits().empty());
    EXPECT_EQ(points(), 5);
    EXPECT_EQ(game->getPowers().getCharge(), 0) << "points of the wave do not charge the next one";
    EXPECT_EQ(game->getRunEnd().getLives(), 3);
}

TEST_F(Powers_, TheWaveCollectsBubblesOfAnyColourAboveTheHero) {
    startRun();
    landRock();
    frames(1);
    ASSERT_EQ(game->getRunEnd().getLives(), 2);
    const Ptr<Sprite> heart = placeBubble(true, 2, 1100, heroY() + 700);
    const Ptr<Sprite> coin = placeBubble(false, 1, 768, heroY() + 900);
    const Ptr<Sprite> caught = placeBubble(false, 2, 400, heroY() + 1100);
    caught->setTag(-1);  // already flying to the hero
    const int coinsBefore = coins();
    releaseSuperPower();
    seconds(2.5f);
    EXPECT_FALSE(onField(heart));
    EXPECT_FALSE(onField(coin));
    EXPECT_EQ(game->getRunEnd().getLives(), 3);
    EXPECT_EQ(coins(), coinsBefore + 1) << "one coin, once";
}

TEST_F(Powers_, AHeartBelowTheHerosYPlus300IsLeftWhereTheWaveCrossesIt) {
    startRun();
    landRock();
    frames(1);
    seconds(1);  // the hero has shrunk to its place
    const float heartH = Sprite::createWithSpriteFrameName("Heart.png")->getContentSize().height;
    const Ptr<Sprite> low = placeBubble(true, 1, 400, heroY() + 299);
    const Ptr<Sprite> high = placeBubble(true, 2, 1100, heroY() + 301);
    releaseSuperPower();
    seconds(0.35f);  // the wave has grown to its full size
    // The hero stands so low that its wave starts above such hearts; here it is brought down
    // to cross both lower edges on its way up.
    wave()->setPositionY(heroY() + 299 - heartH - 40);
    seconds(0.5f);
    EXPECT_EQ(low->getTag(), 1) << "the heart under the limit is left alone";
    EXPECT_TRUE(onField(low));
    EXPECT_LT(high->getTag(), 0) << "the one just above the limit is collected";
    EXPECT_EQ(game->getRunEnd().getLives(), 3);
}

TEST_F(Powers_, TheWaveGoesWithTheFieldWhenTheLastLifeIsLost) {
    startRun();
    for (int i = 0; i < 2; ++i) {
        landRock();
        frames(1);
    }
    const int coinsBefore = coins();
    releaseSuperPower();
    landRock();
    frames(1);
    ASSERT_EQ(game->getRunEnd().getLives(), 0);
    placeBubble(false, 2, 768, heroY() + 600);
    frames(2);
    EXPECT_EQ(wave(), nullptr) << "the wave is cleared with the field";
    EXPECT_EQ(game->getParticleBatch()->getChildByName("boosterParticles"), nullptr);
    seconds(1);
    EXPECT_EQ(coins(), coinsBefore);
}

TEST_F(Powers_, TheWaveCollectsNoBubbleInTheFrameTheLastLifeIsLost) {
    startRun();
    for (int i = 0; i < 2; ++i) {
        landRock();
        frames(1);
    }
    releaseSuperPower();
    seconds(0.8f);  // well above the hero
    ASSERT_NE(wave(), nullptr);
    // A coin the wave meets this very frame, and the rock that takes the last life.
    const Ptr<Sprite> coin = placeBubble(false, 2, 768, 0);
    coin->setPositionY(wave()->getPositionY() + coin->getContentSize().height);
    ASSERT_GT(coin->getPositionY(), heroY() + 300);
    const int coinsBefore = coins();
    landRock();
    frames(1);
    ASSERT_EQ(game->getRunEnd().getLives(), 0);
    EXPECT_EQ(coins(), coinsBefore) << "nothing is collected after the last life";
    EXPECT_NE(coin->getTag(), -1) << "the coin did not start its flight to the hero";
}

TEST_F(Powers_, TheCrownIsUnseenBetweenRunsAndTheGlowsFollowTheChosenHero) {
    skipTutorial();
    boot();
    frames(40);
    // The crown's resting picture is blank (its sheet keeps no more than a transparent speck
    // of it): whatever its opacity, nothing of it shows.
    const Ptr<SpriteFrame> resting =
        SpriteFrameCache::getInstance().getSpriteFrameByName("SuperPower0001.png");
    ASSERT_NE(resting, nullptr);
    EXPECT_LE(resting->getRect().size.width * resting->getRect().size.height, 4.0f);
    EXPECT_GT(resting->getOriginalSize().height, 100.0f) << "the crown is placed by its full size";
    for (const char* half : {"superPowerL", "superPowerR"}) {
        const auto* crown = game->getChildByName<Sprite>(half);
        ASSERT_NE(crown, nullptr) << half;
        EXPECT_EQ(crown->getSpriteFrame(), resting) << half;
    }
    // The glows are placed by the hero as the run starts (before it shrinks to its place).
    tap(768, 700);
    ASSERT_TRUE(ui().inGame);
    const Hero& hero = game->currentHero();
    const Vec2 o = game->getVisibleOrigin();
    const Size v = game->getVisibleSize();
    const Node* blue = game->getChildByName("bluePower");
    const Node* red = game->getChildByName("redPower");
    EXPECT_FLOAT_EQ(blue->getPositionX(), o.x + 0.5f * v.width - 0.35f * hero.getWidth());
    EXPECT_FLOAT_EQ(red->getPositionX(), o.x + 0.5f * v.width + 0.35f * hero.getWidth());
    EXPECT_FLOAT_EQ(blue->getPositionY(), o.y + hero.getPositionHeroY() - 0.3f * hero.getHeight());
}
