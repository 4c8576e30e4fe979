#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "engine/core/MainThread.h"

using namespace engine;

struct FrameCase {
    const char* name;
    Size frame;
    Vec2 origin;
    Size visible;
};

class NoBorder : public ::testing::TestWithParam<FrameCase> {};

TEST_P(NoBorder, VisibleRectangleOfTheDesignArea) {
    Director& d = Director::getInstance();
    d.setDesignResolution({1536, 2048});
    d.setFrameSize(GetParam().frame);
    EXPECT_NEAR(d.getVisibleOrigin().x, GetParam().origin.x, 0.01);
    EXPECT_NEAR(d.getVisibleOrigin().y, GetParam().origin.y, 0.01);
    EXPECT_NEAR(d.getVisibleSize().width, GetParam().visible.width, 0.01);
    EXPECT_NEAR(d.getVisibleSize().height, GetParam().visible.height, 0.01);
    // The visible rectangle maps exactly onto the frame.
    const Vec2 topLeft = d.designToFrame({d.getVisibleOrigin().x, d.getVisibleOrigin().y + d.getVisibleSize().height});
    EXPECT_NEAR(topLeft.x, 0, 0.01);
    EXPECT_NEAR(topLeft.y, 0, 0.01);
    const Vec2 back = d.frameToDesign({GetParam().frame.width, GetParam().frame.height});
    EXPECT_NEAR(back.x, d.getVisibleOrigin().x + d.getVisibleSize().width, 0.01);
    EXPECT_NEAR(back.y, d.getVisibleOrigin().y, 0.01);
    d.setFrameSize({1536, 2048});
}

INSTANTIATE_TEST_SUITE_P(
    Frames, NoBorder,
    ::testing::Values(FrameCase{"ThreeByFour", {768, 1024}, {0, 0}, {1536, 2048}},
                      FrameCase{"NineBySixteenCutsTheSides", {1080, 1920}, {192, 0}, {1152, 2048}},
                      FrameCase{"FourByThreeCutsTopAndBottom", {1600, 1200}, {0, 448}, {1536, 1152}}),
    [](const ::testing::TestParamInfo<FrameCase>& p) { return std::string(p.param.name); });

TEST(DirectorWork, MainThreadWorkRunsAtTheStartOfTheFrameEvenWhenPaused) {
    Director& d = Director::getInstance();
    d.reset();
    int ran = 0;
    engine::postToMainThread([&] { ++ran; });
    d.pause();
    d.mainLoop(1.0f / 60);
    EXPECT_EQ(ran, 1);
    d.reset();
}
