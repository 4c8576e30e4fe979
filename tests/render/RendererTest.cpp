// The renderer: draw order, batching, culling, colour, frames on screen, clipping, nine-slice,
// statistics and captures, all drawn headless and checked pixel by pixel.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <vector>

#include "RenderFixture.h"
#include "engine/platform/gfx/Graphics.h"
#include "engine/render/Capture.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"

namespace engine::testing {
namespace {

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kYellow{255, 255, 0, 255};
constexpr Color4B kBlack{0, 0, 0, 255};
constexpr Color4B kWhite{255, 255, 255, 255};

class Renderer : public PixelFixture {
protected:
    static Ptr<Sprite> box(Color4B colour, Size size, Vec2 at) {
        auto sprite = Sprite::createWithTexture(Texture::create(
            solidImage(static_cast<int>(size.width), static_cast<int>(size.height), colour)));
        sprite->setPosition(at);
        return sprite;
    }

    // The pixel under a design point.
    static Color4B at(const Image& image, float x, float y) {
        return pixelAt(image, static_cast<int>(x), static_cast<int>(100 - y));
    }

    // A 20 x 20 picture written to `file`, clear on the left half and solid blue on the right.
    void writeHalfBlue(const std::string& file) {
        Image picture = solidImage(20, 20, {0, 0, 0, 0});
        fillRect(picture, 10, 0, 10, 20, kBlue);
        writePng(file, picture);
    }
};

TEST_F(Renderer, ConsecutiveQuadsOfOneTextureAndBlendAreOneDrawCall) {
    const Ptr<Texture> sheet = Texture::create(solidImage(32, 32, kWhite), "sheet");
    const Ptr<Texture> other = Texture::create(solidImage(8, 8, kWhite), "other");
    const auto frameOf = [&](float x) { return SpriteFrame::create(sheet, Rect(x, 0, 8, 8)); };
    for (int i = 0; i < 3; ++i) {
        auto s = Sprite::createWithSpriteFrame(frameOf(8.0f * i));
        s->setPosition(10.0f + 10 * i, 50);
        scene_->addChild(s, 0);
    }
    auto odd = Sprite::createWithTexture(other);
    odd->setPosition(50, 50);
    scene_->addChild(odd, 1);
    for (int i = 0; i < 2; ++i) {
        auto s = Sprite::createWithSpriteFrame(frameOf(0));
        s->setPosition(60.0f + 10 * i, 50);
        scene_->addChild(s, 2);
    }
    graphics_->renderFrame();
    EXPECT_EQ(graphics_->getLastFrameStats().drawCalls, 3);
    EXPECT_EQ(graphics_->getLastFrameStats().quads, 6);

    // An additive sprite in the middle of the first run splits it.
    static_cast<Sprite*>(scene_->getChildren()[1].get())->setBlendAdditive(true);
    graphics_->renderFrame();
    EXPECT_EQ(graphics_->getLastFrameStats().drawCalls, 5);

    // Hidden subtrees, subtrees at scale 0 and sprites wholly off screen cost nothing.
    auto shrunk = Sprite::createWithSpriteFrame(frameOf(0));
    shrunk->setPosition(30, 30);
    shrunk->addChild(Sprite::createWithSpriteFrame(frameOf(0)));
    shrunk->setScale(0);
    scene_->addChild(shrunk, 2);
    odd->setVisible(false);
    static_cast<Sprite*>(scene_->getChildren()[1].get())->setBlendAdditive(false);
    auto far = Sprite::createWithSpriteFrame(frameOf(0));
    far->setPosition(500, 50);
    scene_->addChild(far, 2);
    graphics_->renderFrame();
    EXPECT_EQ(graphics_->getLastFrameStats().drawCalls, 1);
    EXPECT_EQ(graphics_->getLastFrameStats().quads, 5);
}

TEST_F(Renderer, BatchNodeTakesOnlySpritesOfItsTexture) {
    const Ptr<Texture> sheet = Texture::create(solidImage(16, 16, kWhite), "sheet");
    auto batch = SpriteBatchNode::createWithTexture(sheet, 10);
    for (int i = 0; i < 4; ++i) {
        auto s = Sprite::createWithSpriteFrame(SpriteFrame::create(sheet, Rect(0, 0, 4, 4)));
        s->setPosition(10.0f * i + 5, 5);
        EXPECT_TRUE(batch->addSprite(s));
    }
    EXPECT_FALSE(batch->addSprite(box(kRed, {4, 4}, {1, 1})));
    scene_->addChild(batch);
    graphics_->renderFrame();
    EXPECT_EQ(graphics_->getLastFrameStats().drawCalls, 1);
    EXPECT_EQ(graphics_->getLastFrameStats().quads, 4);
}

TEST_F(Renderer, NegativeZChildrenAreDrawnBehindTheirParent) {
    auto parent = box(kRed, {20, 20}, {50, 50});
    auto behind = box(kBlue, {40, 40}, {10, 10});  // centred on the parent's centre
    auto front = box(kGreen, {6, 6}, {10, 10});
    parent->addChild(behind, -1);
    parent->addChild(front, 1);
    scene_->addChild(parent);
    const Image image = frame();
    EXPECT_EQ(at(image, 50, 50), kGreen);  // child above the parent
    EXPECT_EQ(at(image, 45, 45), kRed);    // parent above the z -1 child
    EXPECT_EQ(at(image, 33, 33), kBlue);   // the z -1 child outside the parent
    EXPECT_EQ(at(image, 5, 5), kBlack);    // background
}

TEST_F(Renderer, OpacityAndColourReachTheVerticesAsCascaded) {
    auto parent = Node::create();
    parent->setOpacity(128);
    parent->setColor({255, 0, 0});
    auto child = box(kWhite, {10, 10}, {50, 50});
    parent->addChild(child);
    scene_->addChild(parent);

    const DrawContext& plain = graphics_->buildFrame();
    EXPECT_EQ(plain.getVertices()[0].a, 255);  // nothing cascades by default
    EXPECT_EQ(plain.getVertices()[0].g, 255);

    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    child->setColor({255, 255, 0});
    const DrawContext& cascaded = graphics_->buildFrame();
    const DrawContext::Vertex& v = cascaded.getVertices()[0];
    EXPECT_EQ(v.a, 128);
    EXPECT_EQ(v.r, 255);
    EXPECT_EQ(v.g, 0);  // yellow child under a red parent
    EXPECT_EQ(v.b, 0);

    const Image image = frame();
    EXPECT_TRUE(near(at(image, 50, 50), {128, 0, 0, 255}, 3));  // half red over black
}

// A colour's bytes are rounded as lround rounds, halves up, also just below a half where adding
// 0.5 rounds the sum up: every 29th float of [0, 1], the values round each half step, and
// values outside the range or not a number.
TEST(ColourBytes, RoundToNearestAsLroundForEveryValue) {
    const auto reference = [](float v) {
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    std::vector<float> values = {-1.0f, 2.0f, std::nextafter(0.5f / 255.0f, 0.0f),
                                 std::nextafter(0.5f / 255.0f, 1.0f)};
    for (int step = 0; step <= 510; ++step) {
        const float half = static_cast<float>(step) * 0.5f / 255.0f;
        values.insert(values.end(), {half, std::nextafter(half, 0.0f), std::nextafter(half, 1.0f)});
    }
    const auto check = [&](float v) {
        const Color4B c = DrawContext::toColor4B({v, v, v, v});
        ASSERT_EQ(c.r, reference(v)) << v;
        ASSERT_EQ(c.a, reference(v)) << v;
    };
    for (const float v : values) {
        check(v);
    }
    for (uint32_t bits = 0; bits <= 0x3f800000u; bits += 29) {
        check(std::bit_cast<float>(bits));
    }
    EXPECT_EQ(DrawContext::toColor4B({NAN, 1, 0, 0.5f}), (Color4B{0, 255, 0, 128}));
}

// A sprite draws the frame it shows now: a frame given a larger texture, then another frame.
TEST_F(Renderer, SpriteFollowsItsFramesTextureAndANewFrame) {
    const auto small = Texture::create(solidImage(20, 20, kRed));
    const auto large = Texture::create(solidImage(40, 40, kRed));
    const auto frame = SpriteFrame::create(small, {0, 0, 10, 10});
    auto sprite = Sprite::createWithSpriteFrame(frame);
    sprite->setPosition(50, 50);
    scene_->addChild(sprite);
    const auto rightU = [&] { return graphics_->buildFrame().getVertices()[1].u; };
    EXPECT_FLOAT_EQ(rightU(), 0.5f);
    frame->setTexture(large);
    EXPECT_FLOAT_EQ(rightU(), 0.25f);
    sprite->setSpriteFrame(SpriteFrame::create(large, {0, 0, 30, 10}));
    EXPECT_FLOAT_EQ(rightU(), 0.75f);
}

TEST_F(Renderer, TurnedAndTrimmedFramesShowTheOriginalPicture) {
    // The picture: 12 x 8, four quadrants (top-left red, top-right green, bottom-left blue,
    // bottom-right yellow), stored turned clockwise in a sheet at (20, 2).
    const auto quadrant = [](int x, int y) {  // y down, in the picture
        return y < 4 ? (x < 6 ? kRed : kGreen) : (x < 6 ? kBlue : kYellow);
    };
    Image sheet = solidImage(64, 64, {0, 0, 0, 0});
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 12; ++x) {
            // Turning clockwise sends picture (x, y) to (7 - y, x) in the 8 x 12 stored block.
            const Color4B c = quadrant(x, y);
            fillRect(sheet, 20 + (7 - y), 2 + x, 1, 1, c);
        }
    }
    const Ptr<Texture> texture = Texture::create(sheet, "sheet");
    texture->setAntiAliased(false);
    auto turned =
        Sprite::createWithSpriteFrame(SpriteFrame::create(texture, Rect(20, 2, 12, 8), true));
    turned->setScale(4);  // 48 x 32 on screen
    turned->setPosition(50, 50);
    scene_->addChild(turned);
    Image image = frame();
    EXPECT_EQ(at(image, 40, 58), kRed);
    EXPECT_EQ(at(image, 60, 58), kGreen);
    EXPECT_EQ(at(image, 40, 42), kBlue);
    EXPECT_EQ(at(image, 60, 42), kYellow);

    // Trimmed: 12 x 8 inside 16 x 14 with offset (1, -2) sits at (3, 1) of the box.
    turned->removeFromParent();
    auto trimmed = Sprite::createWithSpriteFrame(
        SpriteFrame::create(texture, Rect(20, 2, 12, 8), true, {1, -2}, {16, 14}));
    trimmed->setAnchorPoint({0, 0});
    trimmed->setScale(4);
    trimmed->setPosition(10, 10);
    scene_->addChild(trimmed);
    image = frame();
    EXPECT_EQ(at(image, 10 + 4 * 3 + 2, 10 + 4 * 1 + 2), kBlue);    // picture's bottom-left
    EXPECT_EQ(at(image, 10 + 4 * 15 - 2, 10 + 4 * 9 - 2), kGreen);  // picture's top-right
    EXPECT_EQ(at(image, 10 + 4 * 1, 10 + 4 * 1), kBlack);           // trimmed-away margin
    EXPECT_EQ(at(image, 10 + 4 * 8, 10 + 4 * 11), kBlack);
}

TEST_F(Renderer, FullScreenPictureFromABigSheetDrawsInSoftware) {
    // Big enough that SDL's software rasteriser would overflow on one triangle pair.
    Director::getInstance().setDesignResolution({1536, 2048});
    Director::getInstance().setFrameSize({768, 1024});
    graphics_ = Graphics::createHeadless(768, 1024);
    Image picture = solidImage(2048, 2048, kRed);
    fillRect(picture, 1024, 0, 1024, 1024, kBlue);    // top-right quarter
    fillRect(picture, 0, 1024, 1024, 1024, kYellow);  // bottom-left quarter
    auto sprite = Sprite::createWithTexture(Texture::create(std::move(picture)));
    sprite->setScale(1536 / 2048.0f, 1);
    sprite->setPosition(768, 1024);
    scene_->addChild(sprite);
    graphics_->renderFrame();
    Image image;
    ASSERT_TRUE(graphics_->readPixels(image));
    EXPECT_EQ(pixelAt(image, 100, 100), kRed);
    EXPECT_EQ(pixelAt(image, 700, 100), kBlue);
    EXPECT_EQ(pixelAt(image, 100, 900), kYellow);
    EXPECT_EQ(pixelAt(image, 700, 900), kRed);
    EXPECT_EQ(graphics_->getLastFrameStats().drawCalls, 1);
}

TEST_F(Renderer, NegativeScaleMirrors) {
    Image picture = solidImage(20, 10, kRed);
    fillRect(picture, 10, 0, 10, 10, kBlue);
    auto sprite = Sprite::createWithTexture(Texture::create(picture));
    sprite->setPosition(50, 50);
    scene_->addChild(sprite);
    Image image = frame();
    EXPECT_EQ(at(image, 44, 50), kRed);
    EXPECT_EQ(at(image, 56, 50), kBlue);
    sprite->setScaleX(-1);
    image = frame();
    EXPECT_EQ(at(image, 44, 50), kBlue);
    EXPECT_EQ(at(image, 56, 50), kRed);
}

TEST_F(Renderer, DesignPointsLandWhereTheDirectorSaysAtAnyWindowShape) {
    // A tall window on a square design: scale 2, the sides cut off.
    Director::getInstance().setDesignResolution({100, 100});
    Director::getInstance().setFrameSize({100, 200});
    graphics_ = Graphics::createHeadless(100, 200);
    const Affine view = graphics_->designToPixels();
    for (const Vec2 p : {Vec2{25, 0}, Vec2{50, 50}, Vec2{75, 100}}) {
        const Vec2 expected = Director::getInstance().designToFrame(p);
        EXPECT_NEAR(view.apply(p).x, expected.x, 1e-3);
        EXPECT_NEAR(view.apply(p).y, expected.y, 1e-3);
    }
    scene_->addChild(box(kGreen, {10, 10}, {50, 50}));
    graphics_->renderFrame();
    Image image;
    ASSERT_TRUE(graphics_->readPixels(image));
    EXPECT_EQ(pixelAt(image, 50, 100), kGreen);  // centre of the window
    EXPECT_EQ(pixelAt(image, 50, 92), kGreen);   // 10 points are 20 pixels
    EXPECT_EQ(pixelAt(image, 50, 88), kBlack);
}

TEST_F(Renderer, ClippingShowsChildrenOnlyInsideTheStencil) {
    auto stencil = box(kWhite, {40, 40}, {0, 0});  // centred on the clipping node
    auto clip = ClippingNode::create(stencil);
    clip->setPosition(50, 50);
    clip->addChild(box(kRed, {100, 100}, {0, 0}));
    scene_->addChild(clip);
    Image image = frame();
    EXPECT_EQ(at(image, 50, 50), kRed);
    EXPECT_EQ(at(image, 32, 68), kRed);
    EXPECT_EQ(at(image, 25, 50), kBlack);
    EXPECT_EQ(at(image, 50, 80), kBlack);

    clip->setInverted(true);
    image = frame();
    EXPECT_EQ(at(image, 50, 50), kBlack);
    EXPECT_EQ(at(image, 25, 50), kRed);
    EXPECT_EQ(at(image, 50, 80), kRed);
    EXPECT_EQ(at(image, 90, 10), kRed);

    // The stencil follows its own moves (the settings panel slides under a fixed mask).
    clip->setInverted(false);
    stencil->setPosition(-30, 0);
    image = frame();
    EXPECT_EQ(at(image, 50, 50), kBlack);
    EXPECT_EQ(at(image, 25, 50), kRed);

    stencil->setVisible(false);
    image = frame();
    EXPECT_EQ(at(image, 25, 50), kBlack);
}

TEST_F(Renderer, AlphaThresholdShrinksTheClipToTheStencilsSolidPart) {
    Image picture = solidImage(40, 40, {255, 255, 255, 0});
    fillRect(picture, 20, 0, 20, 40, kWhite);  // right half solid
    auto stencil = Sprite::createWithTexture(Texture::create(picture));
    auto clip = ClippingNode::create(stencil);
    clip->setPosition(50, 50);
    clip->addChild(box(kRed, {100, 100}, {0, 0}));
    scene_->addChild(clip);
    EXPECT_EQ(at(frame(), 35, 50), kRed);  // threshold 1: the whole box
    clip->setAlphaThreshold(0.5f);
    const Image image = frame();
    EXPECT_EQ(at(image, 35, 50), kBlack);
    EXPECT_EQ(at(image, 60, 50), kRed);
}

TEST_F(Renderer, TextureThatLetItsColoursGoKeepsSizeAndAlpha) {
    Image picture = solidImage(40, 40, {255, 255, 255, 0});
    fillRect(picture, 20, 0, 20, 40, kWhite);
    const Ptr<Texture> texture = Texture::create(picture, "let-go");
    texture->releasePixels();  // what a window renderer does after uploading
    EXPECT_FALSE(texture->hasPixels());
    EXPECT_EQ(texture->getContentSize(), Size(40, 40));
    EXPECT_EQ(texture->getAlpha(5, 5), 0);
    EXPECT_EQ(texture->getAlpha(25, 5), 255);
    EXPECT_EQ(texture->getAlpha(40, 5), 0);  // outside

    // The stencil still clips by its alpha; a renderer that never had the pixels draws nothing.
    auto clip = ClippingNode::create(Sprite::createWithTexture(texture));
    clip->setAlphaThreshold(0.5f);
    clip->setPosition(50, 50);
    clip->addChild(box(kRed, {100, 100}, {0, 0}));
    auto lost = Sprite::createWithTexture(texture);
    lost->setPosition(10, 10);
    scene_->addChild(clip);
    scene_->addChild(lost);
    const Image image = frame();
    EXPECT_EQ(at(image, 35, 50), kBlack);
    EXPECT_EQ(at(image, 60, 50), kRed);
    EXPECT_EQ(at(image, 10, 10), kBlack);
    EXPECT_EQ(logLinesWith("let-go"), 1);
    frame();
    EXPECT_EQ(logLinesWith("let-go"), 1);  // said once, not every frame
}

TEST_F(Renderer, NineSliceKeepsCornersAndStretchesTheRest) {
    // 30 x 30: 10-pixel corners red, edges green, centre blue.
    Image picture = solidImage(30, 30, kGreen);
    for (const int x : {0, 20}) {
        for (const int y : {0, 20}) {
            fillRect(picture, x, y, 10, 10, kRed);
        }
    }
    fillRect(picture, 10, 10, 10, 10, kBlue);
    const Ptr<Texture> texture = Texture::create(picture);
    texture->setAntiAliased(false);
    auto nine = Scale9Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(texture));
    nine->setCapInsets({10, 10, 10, 10});
    nine->setContentSize({90, 60});
    nine->setAnchorPoint({0, 0});
    nine->setPosition(5, 20);
    scene_->addChild(nine);
    const Image image = frame();
    EXPECT_EQ(at(image, 5 + 5, 20 + 5), kRed);     // bottom-left corner, 10 x 10
    EXPECT_EQ(at(image, 5 + 12, 20 + 5), kGreen);  // bottom edge right after it
    EXPECT_EQ(at(image, 5 + 85, 20 + 55), kRed);   // top-right corner
    EXPECT_EQ(at(image, 5 + 78, 20 + 55), kGreen);
    EXPECT_EQ(at(image, 5 + 45, 20 + 30), kBlue);  // stretched centre
    EXPECT_EQ(at(image, 5 + 12, 20 + 48), kBlue);

    EXPECT_EQ(Scale9Sprite::createWithSpriteFrameName("NoSuch.png"), nullptr);
    EXPECT_EQ(Scale9Sprite::create("nosuch.png"), nullptr);
}

TEST_F(Renderer, CaptureWritesTheDrawnFrameAfterItIsDrawn) {
    scene_->addChild(box(kRed, {50, 100}, {25, 50}));
    scene_->addChild(box(kBlue, {50, 100}, {75, 50}));
    bool called = false, ok = false;
    std::string path;
    captureScreen(
        [&](bool succeeded, const std::string& p) {
            called = true;
            ok = succeeded;
            path = p;
        },
        "testRendererScreen.png");
    EXPECT_FALSE(called);  // not before the frame is drawn
    graphics_->renderFrame();
    drainMainThreadQueue();
    ASSERT_TRUE(called);
    EXPECT_TRUE(ok);
    EXPECT_EQ(path, files::writablePath("testRendererScreen.png"));
    const std::optional<Image> png = gfx::decodeImageFile(path);
    ASSERT_TRUE(png);
    ASSERT_EQ(png->width, 100);
    ASSERT_EQ(png->height, 100);
    EXPECT_EQ(pixelAt(*png, 10, 10), kRed);
    EXPECT_EQ(pixelAt(*png, 90, 90), kBlue);

    // writePng writes the same picture.
    ASSERT_TRUE(graphics_->writePng(files::writablePath("again.png")));
    EXPECT_EQ(gfx::decodeImageFile(files::writablePath("again.png"))->rgba, png->rgba);
}

TEST_F(Renderer, FailedCaptureIsReportedAsFailure) {
    // A directory where the file should go: the write fails.
    std::filesystem::create_directories(files::writablePath("blocked.png"));
    int calls = 0;
    bool ok = true;
    captureScreen(
        [&](bool succeeded, const std::string&) {
            ++calls;
            ok = succeeded;
        },
        "blocked.png");
    graphics_->renderFrame();
    drainMainThreadQueue();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(ok);
    EXPECT_GE(logLinesWith("blocked.png"), 1);

    auto fresh = Graphics::createHeadless(10, 10);
    EXPECT_FALSE(fresh->writePng(files::writablePath("nothing-drawn.png")));  // no frame yet
}

TEST_F(Renderer, StatisticsOverlayDrawsOnTopWithoutCountingItself) {
    scene_->addChild(box(kWhite, {10, 10}, {90, 90}));
    const Image before = frame();
    Director::getInstance().setDisplayStats(true);
    const Image after = frame();
    EXPECT_EQ(graphics_->getLastFrameStats().drawCalls, 1);
    EXPECT_EQ(graphics_->getLastFrameStats().quads, 1);
    int changed = 0;
    for (int y = 50; y < 100; ++y) {
        for (int x = 0; x < 50; ++x) {
            changed += pixelAt(before, x, y) == pixelAt(after, x, y) ? 0 : 1;
        }
    }
    EXPECT_GT(changed, 20);  // text in the bottom-left corner
    EXPECT_EQ(pixelAt(after, 90, 10), kWhite);
}

TEST_F(Renderer, TexturesSurviveANewRendererAndLabelsRedrawNewText) {
    auto sprite = box(kGreen, {10, 10}, {50, 50});
    scene_->addChild(sprite);
    EXPECT_EQ(at(frame(), 50, 50), kGreen);
    graphics_ = Graphics::createHeadless(100, 100);  // the old renderer goes away
    EXPECT_EQ(at(frame(), 50, 50), kGreen);

    auto label =
        Label::createWithTTF("I", std::string(GG_SYSTEM_FONT_DIR) + "/Comfortaa-Bold.ttf", 40);
    label->setTextColor(kYellow);
    label->setPosition(20, 20);
    scene_->addChild(label);
    frame();
    const float narrow = label->getContentSize().width;
    label->setString("WWW");
    EXPECT_GT(label->getContentSize().width, narrow * 3);
    const Image image = frame();
    int yellow = 0;
    for (int x = 0; x < 100; ++x) {
        for (int y = 60; y < 100; ++y) {
            yellow += near(pixelAt(image, x, y), kYellow, 40) ? 1 : 0;
        }
    }
    EXPECT_GT(yellow, 100);
}

// Pictures read from files need no copy beside the renderer's: they are read again when a new
// renderer needs them or a stencil asks for their alpha.
TEST_F(Renderer, FilePicturesLetTheirPixelsGoAndComeBackFromTheFile) {
    writeHalfBlue("half.png");
    auto sprite = Sprite::create("half.png");
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(50, 50);
    scene_->addChild(sprite);
    const Ptr<Texture> texture = sprite->getTexture();
    EXPECT_EQ(at(frame(), 55, 50), kBlue);
    EXPECT_FALSE(texture->hasPixels());
    EXPECT_EQ(texture->getContentSize(), Size(20, 20));
    EXPECT_EQ(texture->getAlpha(5, 5), 0);
    EXPECT_EQ(texture->getAlpha(15, 5), 255);

    // A stencil made of it still clips by its alpha.
    auto clip = ClippingNode::create(Sprite::createWithTexture(texture));
    clip->setAlphaThreshold(0.5f);
    clip->setPosition(20, 20);
    clip->addChild(box(kRed, {40, 40}, {0, 0}));
    scene_->addChild(clip);
    Image image = frame();
    EXPECT_EQ(at(image, 15, 20), kBlack);
    EXPECT_EQ(at(image, 25, 20), kRed);

    graphics_ = Graphics::createHeadless(100, 100);  // the old renderer goes away
    image = frame();
    EXPECT_EQ(at(image, 55, 50), kBlue);
    EXPECT_EQ(at(image, 45, 50), kBlack);
    EXPECT_EQ(at(image, 25, 20), kRed);

    // Textures made in code keep their pixels headless: nothing could give them back.
    const Ptr<Texture> made = Texture::create(solidImage(4, 4, kGreen), "made");
    ASSERT_TRUE(graphics_->upload(*made));
    EXPECT_TRUE(made->hasPixels());
}

// A stencil's alpha is read when its clip is made (as the screen is built), not in the first
// frame that draws it: that frame would wait for the picture's file to be decoded again.
TEST_F(Renderer, StencilAlphaIsReadWhenTheClipIsMade) {
    writeHalfBlue("stencil.png");
    auto sprite = Sprite::create("stencil.png");
    ASSERT_NE(sprite, nullptr);
    scene_->addChild(sprite);
    frame();
    ASSERT_FALSE(sprite->getTexture()->hasPixels());

    auto clip = ClippingNode::create(Sprite::createWithTexture(sprite->getTexture()));
    clip->setAlphaThreshold(0.5f);
    clip->setPosition(20, 20);
    clip->addChild(box(kRed, {40, 40}, {0, 0}));
    scene_->addChild(clip);
    // Gone before any frame draws the clip: what it needed was read already.
    std::filesystem::remove(resource("stencil.png"));
    const Image image = frame();
    EXPECT_EQ(at(image, 15, 20), kBlack);
    EXPECT_EQ(at(image, 25, 20), kRed);
}

TEST_F(Renderer, FilePictureThatWentAwayIsLoggedNotDrawn) {
    writePng("gone.png", solidImage(8, 8, kBlue));
    auto sprite = Sprite::create("gone.png");
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(50, 50);
    scene_->addChild(sprite);
    EXPECT_EQ(at(frame(), 50, 50), kBlue);
    writePng("gone.png", solidImage(9, 8, kBlue));  // replaced by a picture of another size
    graphics_ = Graphics::createHeadless(100, 100);
    EXPECT_EQ(at(frame(), 50, 50), kBlack);
    const int lines = logLinesWith("gone.png");
    EXPECT_GE(lines, 1);
    frame();
    EXPECT_EQ(logLinesWith("gone.png"), lines);  // tried once, not on every frame
    std::filesystem::remove(resource("gone.png"));
    EXPECT_EQ(sprite->getTexture()->getAlpha(1, 1), 0);
}

TEST_F(Renderer, SpritesFromBadFilesAreNotMade) {
    writeText("broken.png", "nope");
    EXPECT_EQ(Sprite::create("broken.png"), nullptr);
    EXPECT_EQ(Sprite::create("absent.png"), nullptr);
    EXPECT_GE(logLinesWith("broken.png"), 1);
    auto empty = Sprite::create();
    EXPECT_FALSE(empty->setTexture("absent.png"));
    scene_->addChild(empty);
    graphics_->renderFrame();
    EXPECT_EQ(graphics_->getLastFrameStats().quads, 0);
}

}  // namespace
}  // namespace engine::testing
