// The software renderer's two ways of drawing one frame: a copy call per plain quad (the fast
// path) and the batched triangles a GPU takes. Both must give the same picture, up to the
// rounding of SDL's two fillers, on a scene with everything a quad can carry.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "PictureDifference.h"
#include "RenderFixture.h"
#include "engine/platform/gfx/Graphics.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Sprite.h"

namespace engine::testing {
namespace {

// A picture with structure in both directions, so a shift, a stretch or a mirror shows.
Image gradientPicture(int w, int h) {
    Image image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = image.pixel(x, y);
            p[0] = static_cast<uint8_t>(255 * x / (w - 1));
            p[1] = static_cast<uint8_t>(255 * y / (h - 1));
            p[2] = static_cast<uint8_t>((x / 16 + y / 16) % 2 ? 200 : 60);
            p[3] = static_cast<uint8_t>(x < 2 || y < 2 ? 128 : 255);  // a soft edge
        }
    }
    return image;
}

constexpr int kOffBy = 48;  // levels a channel may be off before a pixel counts as off

class DrawPaths : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // 400 x 300 design points on 200 x 150 pixels: every picture is scaled.
        Director::getInstance().setDesignResolution({400, 300});
        Director::getInstance().setFrameSize({200, 150});
        graphics_ = Graphics::createHeadless(200, 150);
        ASSERT_NE(graphics_, nullptr);
        ASSERT_TRUE(graphics_->isSoftware());
        scene_ = Scene::create();
        Director::getInstance().runWithScene(scene_);
        sheet_ = Texture::create(gradientPicture(64, 48), "sheet");
    }
    void TearDown() override {
        graphics_.reset();
        RenderFixture::TearDown();
    }

    Ptr<Sprite> sprite(Vec2 at) {
        auto s = Sprite::createWithTexture(sheet_);
        s->setPosition(at);
        return s;
    }

    Image draw(bool copies) {
        graphics_->setSoftwareCopies(copies);
        graphics_->renderFrame();
        Image image;
        EXPECT_TRUE(graphics_->readPixels(image));
        return image;
    }

    // `copiesTaken`: the scene has quads the copy path draws (more calls than batches).
    void expectSamePicture(bool copiesTaken = true) {
        const Image triangles = draw(false);
        const int geometryCalls = graphics_->getLastFrameStats().rendererCalls;
        const Image copies = draw(true);
        const Difference d = compare(triangles, copies, kOffBy);
        if (const char* dump = std::getenv("GG_DUMP_DRAW_PATHS")) {
            const std::string name =
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
            gfx::writePngFile(triangles, std::string(dump) + "/" + name + "-triangles.png");
            gfx::writePngFile(copies, std::string(dump) + "/" + name + "-copies.png");
        }
        EXPECT_LT(d.meanLevels, 3.0);
        EXPECT_LT(d.shareOff, 0.035);
        if (copiesTaken) {
            // The copy path really was taken: more calls than batches.
            EXPECT_GT(graphics_->getLastFrameStats().rendererCalls, geometryCalls);
        }
    }

    std::unique_ptr<Graphics> graphics_;
    Ptr<Scene> scene_;
    Ptr<Texture> sheet_;
};

TEST_F(DrawPaths, PlainScaledAndTintedSpritesMatch) {
    auto background = sprite({200, 150});
    background->setScale(3.5f);
    scene_->addChild(background);
    for (int i = 0; i < 5; ++i) {
        auto s = sprite({40.0f + 80 * i, 80});
        s->setScale(0.5f + 0.3f * i);
        s->setColor({255, static_cast<uint8_t>(255 - 40 * i), static_cast<uint8_t>(60 * i)});
        s->setOpacity(static_cast<uint8_t>(255 - 35 * i));
        scene_->addChild(s);
    }
    expectSamePicture();
}

TEST_F(DrawPaths, TurnedMirroredAndAdditiveSpritesMatch) {
    scene_->addChild(sprite({200, 150}));
    const float angles[] = {15, 33, 90, 180, 271};
    for (int i = 0; i < 5; ++i) {
        auto s = sprite({50.0f + 75 * i, 200});
        s->setRotation(angles[i]);
        s->setScale(1.2f);
        s->setFlippedX(i % 2 == 1);
        s->setBlendAdditive(i >= 3);
        scene_->addChild(s);
    }
    for (int i = 0; i < 4; ++i) {
        auto s = sprite({60.0f + 90 * i, 70});
        s->setFlippedY(i % 2 == 0);
        s->setFlippedX(i >= 2);
        s->setBlendAdditive(i == 1);
        s->setOpacity(200);
        scene_->addChild(s);
    }
    expectSamePicture();
}

TEST_F(DrawPaths, ClippedSpritesStayInsideTheirRectangleOnBothPaths) {
    auto stencil =
        Sprite::createWithTexture(Texture::create(solidImage(120, 80, {255, 255, 255, 255})));
    auto clip = ClippingNode::create(stencil);
    clip->setPosition(200, 150);
    for (int i = 0; i < 3; ++i) {
        auto s = sprite({-60.0f + 60 * i, 20.0f * i - 20});
        s->setScale(1.5f);
        s->setRotation(i == 1 ? 20.0f : 0.0f);
        clip->addChild(s);
    }
    scene_->addChild(clip);
    // The two upright sprites are cut to the rectangle before they are submitted (pieces of
    // texels, drawn as triangles on both paths); the turned one carries the clip rectangle.
    const DrawContext& frame = graphics_->buildFrame();
    int clipped = 0;
    for (const DrawContext::Batch& b : frame.getBatches()) {
        clipped += b.clip.none() ? 0 : b.quadCount;
    }
    EXPECT_EQ(frame.getQuadCount(), 3);
    EXPECT_EQ(clipped, 1);
    expectSamePicture(false);
    // Nothing outside the clip (design 140..260 x 110..190, pixels 70..130 x 55..95).
    const Image copies = draw(true);
    for (int y = 0; y < copies.height; ++y) {
        for (int x = 0; x < copies.width; ++x) {
            if (x < 69 || x > 131 || y < 54 || y > 96) {
                ASSERT_EQ(pixelAt(copies, x, y), (Color4B{0, 0, 0, 255})) << x << "," << y;
            }
        }
    }
}

// A quad drawn at the same other size frame after frame is drawn from its scaled pixels, kept
// from the frame before: the picture stays the same to the byte, opaque or not, tinted or not,
// and a picture that changes is scaled afresh.
TEST_F(DrawPaths, KeptScaledCopiesDrawTheSamePictureAsScalingEachFrame) {
    Image opaque = gradientPicture(16, 48);
    for (size_t i = 3; i < opaque.rgba.size(); i += 4) {
        opaque.rgba[i] = 255;
    }
    auto sky = Sprite::createWithTexture(Texture::create(opaque, "sky"));
    sky->setPosition(200, 150);
    sky->setScaleX(30);  // wider than the screen, as a stretched sky is
    sky->setScaleY(6.5f);
    scene_->addChild(sky);
    auto label = sprite({120, 160});
    label->setScale(3.0f);
    label->setColor({255, 200, 90});
    label->setOpacity(180);
    scene_->addChild(label);
    auto glow = sprite({280, 120});
    glow->setScale(3.2f);
    glow->setBlendAdditive(true);
    scene_->addChild(glow);

    const Image scaledEachFrame = draw(true);
    EXPECT_EQ(graphics_->getLastFrameStats().keptScaledCopies, 0);
    draw(true);
    const Image kept = draw(true);
    EXPECT_EQ(graphics_->getLastFrameStats().keptScaledCopies, 3);
    EXPECT_EQ(kept.rgba, scaledEachFrame.rgba);

    sheet_->setImage(solidImage(64, 48, {20, 200, 40, 255}));
    const Image changed = draw(true);
    EXPECT_EQ(graphics_->getLastFrameStats().keptScaledCopies, 1);  // the sky's only
    const Image changedKept = (draw(true), draw(true));
    EXPECT_EQ(changedKept.rgba, changed.rgba);
    EXPECT_NE(changed.rgba, scaledEachFrame.rgba);
}

// A window takes SDL's software renderer when the GL driver rasterises on the CPU itself.
TEST(WindowRenderer, SoftwareGlDriversAreKnownByName) {
    const struct {
        const char* name;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isSoftwareGlDriver(c.name), c.software) << c.name;
    }
}

}  // namespace
}  // namespace engine::testing
