// Quads upright on screen whose picture is mirrored or quarter-turned (flipped sprites, a
// sheet's turned frames): the software renderer draws them from the pixels its triangles filled
// for them, kept. The picture must be the triangles' own to the byte, wherever the quad stands
// (a fraction of a pixel off, across an edge of the screen), at whatever size, tinted, faded or
// added.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "RenderFixture.h"
#include "engine/platform/gfx/Graphics.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"

namespace engine::testing {
namespace {

// Every texel its own colour, with a soft edge of every alpha: a texel off, a mirror the wrong
// way or blending rounded otherwise all show.
Image codedPicture(int w, int h, uint8_t blue) {
    Image image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = image.pixel(x, y);
            p[0] = static_cast<uint8_t>(x * 4);
            p[1] = static_cast<uint8_t>(y * 4);
            p[2] = blue;
            const int edge = std::min({x, y, w - 1 - x, h - 1 - y});
            p[3] = static_cast<uint8_t>(edge >= 4 ? 255 : 20 + 55 * edge + (x + y) % 7);
        }
    }
    return image;
}

constexpr int kW = 60, kH = 40;  // the picture, on 100 x 100 pixels

class MirroredQuads : public PixelFixture {
protected:
    void SetUp() override {
        PixelFixture::SetUp();
        graphics_->setClearColor({90, 160, 220, 255});  // soft edges blend over a sky
        picture_ = Texture::create(codedPicture(kW, kH, 30), "picture");
        // A sheet holding the picture turned a quarter clockwise, in a frame of other texels.
        Image sheet(kH + 10, kW + 6);
        const Image picture = codedPicture(kW, kH, 30);
        for (int y = 0; y < kW + 6; ++y) {
            for (int x = 0; x < kH + 10; ++x) {
                uint8_t* p = sheet.pixel(x, y);
                p[0] = p[1] = p[2] = p[3] = 200;  // what a texel off would read
                if (x >= 3 && x < 3 + kH && y >= 2 && y < 2 + kW) {
                    const uint8_t* q = picture.pixel(y - 2, kH - 1 - (x - 3));
                    std::copy(q, q + 4, p);
                }
            }
        }
        sheet_ = Texture::create(sheet, "sheet");
    }

    Image draw(bool copies) {
        graphics_->setSoftwareCopies(copies);
        return frame();
    }

    Ptr<Texture> picture_, sheet_;
};

TEST_F(MirroredQuads, DrawTheTrianglesPictureToTheByte) {
    const struct {
        const char* name;
        bool turnedFrame, flipX, flipY;
        float scaleX, scaleY;
        Vec2 at;  // the sprite's centre
        Color3B tint = {255, 255, 255};
        uint8_t opacity = 255;
        bool additive = false;
    } cases[] = {
        {"mirrored", false, true, false, 1, 1, {50, 50}},
        {"upside down", false, false, true, 1, 1, {50.5f, 50.5f}},
        {"both ways", false, true, true, 1, 1, {50.19f, 49.52f}},
        {"turned frame", true, false, false, 1, 1, {50.48f, 50.81f}},
        {"turned frame mirrored", true, true, false, 1, 1, {49.81f, 50.19f}},
        {"turned frame upside down", true, false, true, 1, 1, {50, 50}},
        {"across the left edge", false, true, false, 1, 1, {10.19f, 50}},
        {"across the top edge", true, false, false, 1, 1, {50, 90.81f}},
        {"across the right and bottom edges", false, true, true, 1, 1, {90.4f, 8.6f}},
        {"larger", false, true, false, 1.5f, 1.5f, {50.3f, 50.3f}},
        {"smaller", true, false, true, 0.6f, 0.6f, {50, 50}},
        {"stretched across the left edge", false, true, false, 1.7f, 0.8f, {20.19f, 50.81f}},
        {"tinted", false, true, false, 1, 1, {50, 50}, {255, 128, 0}},
        {"faded", true, true, false, 1, 1, {50.3f, 50}, {255, 255, 255}, 100},
        {"tinted, faded, smaller", false, false, true, 0.8f, 0.8f, {50, 50}, {90, 200, 255}, 170},
        {"added", false, true, true, 1, 1, {50, 50}, {255, 255, 255}, 255, true},
        {"added, tinted and faded",
         true,
         false,
         true,
         1.2f,
         1.2f,
         {40, 60},
         {255, 90, 30},
         140,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scene_->removeAllChildren();
        auto sprite = c.turnedFrame ? Sprite::createWithSpriteFrame(
                                          SpriteFrame::create(sheet_, Rect{3, 2, kW, kH}, true))
                                    : Sprite::createWithTexture(picture_);
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        sprite->setScale(c.scaleX, c.scaleY);
        sprite->setPosition(c.at);
        sprite->setColor(c.tint);
        sprite->setOpacity(c.opacity);
        sprite->setBlendAdditive(c.additive);
        scene_->addChild(sprite);
        const Image triangles = draw(false);
        const Image first = draw(true);
        EXPECT_EQ(graphics_->getLastFrameStats().orientedCopies, 1);
        const Image kept = draw(true);
        EXPECT_EQ(graphics_->getLastFrameStats().orientedCopies, 1);
        EXPECT_TRUE(first.rgba == triangles.rgba);
        EXPECT_TRUE(kept.rgba == triangles.rgba);
    }
}

// Quads SDL draws with its own copy call when given their triangles (an exact rectangle from a
// negative scale, here on a smoothly scaled picture) are drawn as ever.
TEST_F(MirroredQuads, NegativelyScaledOnesAreLeftAsTheyWere) {
    picture_->setAntiAliased(true);
    auto negative = Sprite::createWithTexture(picture_);
    negative->setScale(-0.7f, 0.7f);
    negative->setPosition(60.5f, 70);
    scene_->addChild(negative);
    const Image triangles = draw(false);
    EXPECT_EQ(draw(true).rgba, triangles.rgba);
    EXPECT_EQ(graphics_->getLastFrameStats().orientedCopies, 0);
}

// A picture that changes is filled afresh; a kept one not drawn for two seconds goes.
TEST_F(MirroredQuads, KeptPicturesFollowTheirTextureAndGoWhenUnused) {
    auto sprite = Sprite::createWithTexture(picture_);
    sprite->setFlippedX(true);
    sprite->setPosition(50, 50);
    scene_->addChild(sprite);
    const Image before = draw(true);
    ASSERT_EQ(graphics_->getLastFrameStats().orientedCopies, 1);
    const size_t bytes = graphics_->getLastFrameStats().keptCopyBytes;
    // The picture, and where its rows are clear or opaque (a few runs a row).
    EXPECT_GE(bytes, static_cast<size_t>(kW * kH * 4));
    EXPECT_LE(bytes, static_cast<size_t>(kW * kH * 4 + kH * 64));

    picture_->setImage(codedPicture(kW, kH, 220));
    const Image changed = draw(true);
    EXPECT_NE(changed.rgba, before.rgba);
    EXPECT_EQ(changed.rgba, draw(false).rgba);

    sprite->setVisible(false);
    for (int frame = 0; frame < 125; ++frame) {
        graphics_->renderFrame();
    }
    EXPECT_EQ(graphics_->getLastFrameStats().keptCopyBytes, 0u);
    sprite->setVisible(true);
    EXPECT_EQ(draw(true).rgba, changed.rgba);
    EXPECT_EQ(graphics_->getLastFrameStats().orientedCopies, 1);
}

}  // namespace
}  // namespace engine::testing
