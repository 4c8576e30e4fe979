/*
 * Checks how the director maps a window's pixels to design coordinates and back, and that work
 * posted to the main thread runs while the director is paused. The parameterised tests set a
 * design area and a frame size, then compare the visible rectangle and its corners with a table of
 * expected numbers. The director is one shared object, so the tests that change the frame size put
 * it back to 1536 by 2048 at the end.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "engine/core/MainThread.h"

using namespace engine;

// `frame` is in pixels; `origin` and `visible` are in design points.
struct FrameCase {
    const char* name;
    Size frame;
    Vec2 origin;
    Size visible;
};

class NoBorder : public ::testing::TestWithParam<FrameCase> {};

// The design area is scaled by the larger of the two axis ratios, so it covers the frame and the
// excess is cut evenly on both sides. For 1080x1920 the ratios are 0.703 and 0.9375; the visible
// width is 1080 / 0.9375 = 1152 and the origin (1536 - 1152) / 2 = 192.
TEST_P(NoBorder, VisibleRectangleOfTheDesignArea) {
    Director& d = Director::getInstance();
    d.setDesignResolution({1536, 2048});
    d.setFrameSize(GetParam().frame);
    EXPECT_NEAR(d.getVisibleOrigin().x, GetParam().origin.x, 0.01);
    EXPECT_NEAR(d.getVisibleOrigin().y, GetParam().origin.y, 0.01);
    EXPECT_NEAR(d.getVisibleSize().width, GetParam().visible.width, 0.01);
    EXPECT_NEAR(d.getVisibleSize().height, GetParam().visible.height, 0.01);
    // The visible rectangle maps exactly onto the frame.
    const Vec2 topLeft = d.designToFrame(
        {d.getVisibleOrigin().x, d.getVisibleOrigin().y + d.getVisibleSize().height});
    EXPECT_NEAR(topLeft.x, 0, 0.01);
    EXPECT_NEAR(topLeft.y, 0, 0.01);
    // Frame y runs down and design y runs up, so the frame's bottom right corner has the visible
    // origin's y.
    const Vec2 back = d.frameToDesign({GetParam().frame.width, GetParam().frame.height});
    EXPECT_NEAR(back.x, d.getVisibleOrigin().x + d.getVisibleSize().width, 0.01);
    EXPECT_NEAR(back.y, d.getVisibleOrigin().y, 0.01);
    d.setFrameSize({1536, 2048});
}

INSTANTIATE_TEST_SUITE_P(
    Frames, NoBorder,
    ::testing::Values(FrameCase{"ThreeByFour", {768, 1024}, {0, 0}, {1536, 2048}},
                      FrameCase{"NineBySixteenCutsTheSides", {1080, 1920}, {192, 0}, {1152, 2048}},
                      FrameCase{
                          "FourByThreeCutsTopAndBottom", {1600, 1200}, {0, 448}, {1536, 1152}}),
    [](const ::testing::TestParamInfo<FrameCase>& p) { return std::string(p.param.name); });

// The counter must read 1 after a single frame with the director paused, so posted work does not
// wait for a resume.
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

struct ViewCase {
    const char* name;
    Size launch;   // the frame the scene is laid out in
    Size resized;  // a later frame
    Rect view;     // the view in the resized frame (pixels, origin top-left)
    Size visible;  // the visible rectangle, the same before and after
};

class PortraitView : public ::testing::TestWithParam<ViewCase> {};

// A window wider than 3:4 shows the game in a centred 3:4 column; a resize keeps the shape the
// screens were laid out for and shows it whole, as large as the window allows.
TEST_P(PortraitView, AColumnOfTheLaidOutShapeInAnyFrame) {
    Director& d = Director::getInstance();
    d.reset();
    d.setDesignResolution({1536, 2048});
    d.setLargestViewAspect(0.75f);
    d.setFrameSize(GetParam().launch);
    // Has to come after the launch size and before the resize, because it fixes the shape that is
    // current at the time of the call.
    d.keepViewAspect();
    const Size visible = d.getVisibleSize();
    d.setFrameSize(GetParam().resized);
    EXPECT_NEAR(visible.width, GetParam().visible.width, 0.5);
    EXPECT_NEAR(visible.height, GetParam().visible.height, 0.5);
    // Within the rounding of the view to whole pixels.
    EXPECT_NEAR(d.getVisibleSize().width, visible.width, 2);
    // A tall phone shows 946.35 design points across. Its column in an 800 pixel high window is
    // rounded from 369.7 to 370 pixels, which shows 947.2, hence the wider tolerance.
    EXPECT_NEAR(d.getVisibleSize().height, visible.height, 2);
    const Rect view = d.getViewRect();
    EXPECT_NEAR(view.getMinX(), GetParam().view.getMinX(), 1);
    EXPECT_NEAR(view.getMinY(), GetParam().view.getMinY(), 1);
    EXPECT_NEAR(view.size.width, GetParam().view.size.width, 1);
    EXPECT_NEAR(view.size.height, GetParam().view.size.height, 1);
    // The visible rectangle's corners are the view's corners, both ways.
    const Vec2 o = d.getVisibleOrigin();
    const Vec2 topLeft = d.designToFrame({o.x, o.y + d.getVisibleSize().height});
    EXPECT_NEAR(topLeft.x, view.getMinX(), 0.5);
    EXPECT_NEAR(topLeft.y, view.getMinY(), 0.5);
    const Vec2 bottomRight = d.frameToDesign({view.getMaxX(), view.getMaxY()});
    EXPECT_NEAR(bottomRight.x, o.x + d.getVisibleSize().width, 0.5);
    EXPECT_NEAR(bottomRight.y, o.y, 0.5);
    d.reset();
    d.setFrameSize({1536, 2048});
}

// In the first case 800 * 0.75 = 600 pixels, centred at (1280 - 600) / 2 = 340. In the third the
// 3:4 shape is limited by the width: 390 / 0.75 = 520 pixels high, with (844 - 520) / 2 = 162
// above it.
INSTANTIATE_TEST_SUITE_P(
    Frames, PortraitView,
    ::testing::Values(
        ViewCase{"LandscapeGetsAThreeByFourColumn",
                 {1280, 800},
                 {1280, 800},
                 {340, 0, 600, 800},
                 {1536, 2048}},
        ViewCase{"TallPhoneFillsItsScreen", {390, 844}, {390, 844}, {0, 0, 390, 844}, {946, 2048}},
        ViewCase{"ThreeByFourNarrowedToATallWindowStaysWhole",
                 {768, 1024},
                 {390, 844},
                 {0, 162, 390, 520},
                 {1536, 2048}},
        ViewCase{"TallPhoneWidenedToLandscapeKeepsItsColumn",
                 {390, 844},
                 {1280, 800},
                 {455, 0, 370, 800},
                 {946, 2048}}),
    [](const ::testing::TestParamInfo<ViewCase>& p) { return std::string(p.param.name); });

// No aspect limit is set after the reset, so the view fills a landscape frame and the cut falls on
// top and bottom: (2048 - 1152) / 2 = 448.
TEST(PortraitView, WithoutALimitTheViewIsTheWholeFrame) {
    Director& d = Director::getInstance();
    d.reset();
    d.setDesignResolution({1536, 2048});
    d.setFrameSize({1600, 1200});
    EXPECT_NEAR(d.getViewRect().size.width, 1600, 0.01);
    EXPECT_NEAR(d.getVisibleOrigin().y, 448, 0.01);
    d.setFrameSize({1536, 2048});
}
