// After a lost run the city is at rest as it was before it: the houses have sunk out of view
// and the smoke, standing at the foot of the screen, shows nothing - at every window shape.
#include "RunFixture.h"

using namespace engine;

class CityAfterRun : public RunScenario, public ::testing::WithParamInterface<Size> {};

TEST_P(CityAfterRun, HousesAreOutOfViewAndTheSmokeIsBlank) {
    Director::getInstance().setFrameSize(GetParam());
    startRun();
    // All three lives go one after the other, so every house and smoke has played its damage.
    for (int i = 0; i < 3; ++i) {
        landRock();
        frames(1);
        seconds(0.5f);
    }
    ASSERT_FALSE(ui().inGame);
    seconds(1.0f + 0.5f);  // the run's end, then the houses' hop and sink

    const float bottom = game->getVisibleOrigin().y;
    for (const char* name : {"house1", "house2", "house3", "house4"}) {
        const Node* house = game->getChildByName(name);
        ASSERT_NE(house, nullptr) << name;
        EXPECT_LE(house->getBoundingBox().getMaxY(), bottom) << name << " still shows";
    }
    for (int k = 1; k <= 4; ++k) {
        const std::string name = "smoke" + std::to_string(k);
        const auto* smoke = game->getChildByName<Sprite>(name);
        ASSERT_NE(smoke, nullptr) << name;
        const Ptr<SpriteFrame> blank = SpriteFrameCache::getInstance().getSpriteFrameByName(
            "Smoke" + std::to_string(k) + "0001.png");
        ASSERT_NE(blank, nullptr);
        // At most 2 x 2 of its texture's pixels (the rect is in points).
        const float pointsPerPixel = blank->getTexture()->getPointsPerPixel();
        EXPECT_LE(blank->getRect().size.width * blank->getRect().size.height,
                  4.0f * pointsPerPixel * pointsPerPixel)
            << "the first frame is blank";
        EXPECT_EQ(smoke->getSpriteFrame(), blank) << name << " shows a frame of its smoke";
        EXPECT_EQ(smoke->getNumberOfRunningActions(), 0u) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(WindowShapes, CityAfterRun,
                         ::testing::Values(Size{768, 1024}, Size{600, 1066}, Size{1024, 1366},
                                           Size{960, 1200}, Size{720, 1560}));
