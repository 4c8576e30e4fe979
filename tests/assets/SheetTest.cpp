// The sheet writer: frames trimmed of their transparent borders and packed tight come back,
// through the engine's own sheet loader, as exactly the pictures that were packed.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/Files.h"
#include "engine/platform/gfx/ImageCodec.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Sheet.h"

namespace {

namespace fs = std::filesystem;
using assetgen::Picture;

class SheetWriter : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("gg-sheet-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "single");
        engine::files::setResourceRoot(root_.string());
        engine::TextureCache::getInstance().removeAll();
        engine::SpriteFrameCache::getInstance().removeAll();
    }
    void TearDown() override {
        engine::TextureCache::getInstance().removeAll();
        engine::SpriteFrameCache::getInstance().removeAll();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    // A picture with a filled rectangle (x, y, w, h; y down) of one colour, the rest clear, and
    // a white mark in the rectangle's top-left corner, so that a picture stored turned the
    // wrong way or mirrored does not come back the same.
    static Picture block(const std::string& name, int width, int height, double x, double y,
                         double w, double h, assetgen::Col colour) {
        Picture p(name, width, height);
        auto cr = p.draw();
        assetgen::setColor(cr.get(), colour);
        cairo_rectangle(cr.get(), x, y, w, h);
        cairo_fill(cr.get());
        assetgen::setColor(cr.get(), assetgen::white());
        cairo_rectangle(cr.get(), x, y, std::min(w, 2.0), std::min(h, 3.0));
        cairo_fill(cr.get());
        return p;
    }

    // Packs the pictures into "S/Sheet" and loads it with the engine.
    void packAndLoad(const std::vector<Picture>& pictures) {
        assetgen::Pack pack(root_.string());
        pack.writeSheet("S/Sheet", pictures);
        ASSERT_TRUE(
            engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("S/Sheet.plist"));
    }

    // The picture as the engine shows the frame: untrimmed size, every pixel taken from the
    // texture where the frame's own texture coordinates point, clear outside the trimmed part.
    static engine::Image shown(const engine::SpriteFrame& frame) {
        const engine::Size size = frame.getOriginalSize();
        const int w = static_cast<int>(size.width), h = static_cast<int>(size.height);
        engine::Image out(w, h);
        const engine::Image& texture = frame.getTexture()->getImage();
        const engine::Rect trimmed = frame.getTrimmedRectInOriginal();
        for (int y = 0; y < static_cast<int>(trimmed.size.height); ++y) {
            for (int x = 0; x < static_cast<int>(trimmed.size.width); ++x) {
                engine::Vec2 uv[4];
                frame.getCornerUVs({static_cast<float>(x), static_cast<float>(y), 1, 1}, uv);
                const float u = (uv[0].x + uv[2].x) / 2, v = (uv[0].y + uv[2].y) / 2;
                const int tx = static_cast<int>(std::floor(u * texture.width));
                const int ty = static_cast<int>(std::floor(v * texture.height));
                // (x, y) counts up from the bottom of the trimmed part.
                const int px = static_cast<int>(trimmed.origin.x) + x;
                const int py = h - 1 - (static_cast<int>(trimmed.origin.y) + y);
                if (px < 0 || py < 0 || px >= w || py >= h || tx < 0 || ty < 0 ||
                    tx >= texture.width || ty >= texture.height) {
                    ADD_FAILURE() << "pixel " << x << "," << y << " lands outside";
                    return out;
                }
                std::copy_n(texture.pixel(tx, ty), 4, out.pixel(px, py));
            }
        }
        return out;
    }

    // Every picture, rebuilt from the loaded sheet, equals the picture written on its own.
    void expectSameAsAlone(const std::vector<Picture>& pictures) {
        for (const Picture& p : pictures) {
            SCOPED_TRACE(p.name());
            const std::string alone = (root_ / "single" / p.name()).string();
            ASSERT_TRUE(p.writePng(alone));
            const std::optional<engine::Image> expected = engine::gfx::decodeImageFile(alone);
            ASSERT_TRUE(expected);
            const auto frame =
                engine::SpriteFrameCache::getInstance().getSpriteFrameByName(p.name());
            ASSERT_NE(frame, nullptr);
            EXPECT_EQ(frame->getOriginalSize(),
                      engine::Size(static_cast<float>(p.width()), static_cast<float>(p.height())));
            const engine::Image got = shown(*frame);
            ASSERT_EQ(got.width, expected->width);
            ASSERT_EQ(got.height, expected->height);
            int differing = 0;
            for (size_t i = 0; i < got.rgba.size(); i += 4) {
                differing += std::equal(got.rgba.begin() + i, got.rgba.begin() + i + 4,
                                        expected->rgba.begin() + i)
                                 ? 0
                                 : 1;
            }
            EXPECT_EQ(differing, 0);
        }
    }

    fs::path root_;
};

TEST_F(SheetWriter, TrimmedFramesRebuildTheirPicturesExactly) {
    std::vector<Picture> pictures;
    // Odd sizes, the content in a corner: the trim must grow unevenly to stay on whole pixels.
    pictures.push_back(block("Corner.png", 31, 21, 0, 18, 3, 2, assetgen::hex(0xd04020)));
    // Half-transparent and off centre, with soft (anti-aliased) edges.
    {
        Picture p("Blob.png", 64, 48);
        auto cr = p.draw();
        assetgen::setColor(cr.get(), assetgen::hex(0x3080f0, 0.5));
        assetgen::ellipse(cr.get(), 40.3, 12.7, 10, 6);
        cairo_fill(cr.get());
        pictures.push_back(p);
    }
    // Nothing to trim, and nothing at all.
    pictures.push_back(block("Full.png", 17, 9, 0, 0, 17, 9, assetgen::hex(0x20a040)));
    pictures.push_back(Picture("Empty.png", 20, 11));
    packAndLoad(pictures);
    expectSameAsAlone(pictures);

    const auto full = engine::SpriteFrameCache::getInstance().getSpriteFrameByName("Full.png");
    EXPECT_EQ(full->getRect().size, engine::Size(17, 9));
    const auto corner = engine::SpriteFrameCache::getInstance().getSpriteFrameByName("Corner.png");
    EXPECT_LT(corner->getRect().size.width * corner->getRect().size.height, 31 * 21 / 4);
}

TEST_F(SheetWriter, SheetIsTheSmallestPowerOfTwoAndFramesTurnOnlyToFit) {
    // 250 x 60 and 60 x 250 once trimmed: upright they need 256 x 256; one turned, 256 x 128.
    const std::vector<Picture> pictures = {
        block("Wide.png", 270, 80, 10, 10, 248, 58, assetgen::hex(0x806020)),
        block("Tall.png", 80, 270, 10, 10, 58, 248, assetgen::hex(0x206080)),
    };
    packAndLoad(pictures);
    expectSameAsAlone(pictures);
    const auto wide = engine::SpriteFrameCache::getInstance().getSpriteFrameByName("Wide.png");
    const auto tall = engine::SpriteFrameCache::getInstance().getSpriteFrameByName("Tall.png");
    ASSERT_NE(wide, nullptr);
    ASSERT_NE(tall, nullptr);
    EXPECT_EQ(wide->getTexture()->getPixelsWide(), 256);
    EXPECT_EQ(wide->getTexture()->getPixelsHigh(), 128);
    EXPECT_FALSE(wide->isRotated());
    EXPECT_TRUE(tall->isRotated());
    EXPECT_EQ(tall->getRect().size, engine::Size(60, 250));
}

TEST_F(SheetWriter, FramesThatFitUprightStayUpright) {
    // Both fit 64 x 64 upright (A on top of B); turned B would fit as well.
    const std::vector<Picture> pictures = {
        block("A.png", 60, 20, 0, 0, 60, 20, assetgen::hex(0x102030)),
        block("B.png", 20, 40, 0, 0, 20, 40, assetgen::hex(0x302010)),
    };
    packAndLoad(pictures);
    EXPECT_EQ(engine::SpriteFrameCache::getInstance()
                  .getSpriteFrameByName("A.png")
                  ->getTexture()
                  ->getPixelsWide(),
              64);
    for (const char* name : {"A.png", "B.png"}) {
        EXPECT_FALSE(
            engine::SpriteFrameCache::getInstance().getSpriteFrameByName(name)->isRotated())
            << name;
    }
    expectSameAsAlone(pictures);
}

}  // namespace
