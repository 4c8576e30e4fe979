// The sheet writer: frames trimmed of their transparent borders and packed tight come back,
// through the engine's own sheet loader, as exactly the pictures that were packed.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Files.h"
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

TEST_F(SheetWriter, SheetIsTightAndFramesTurnWhereThatSavesAQuarter) {
    // 250 x 60 and 60 x 250 once trimmed, 2 px apart: upright they need 252 x 312; with the
    // tall one turned they lie one above the other in 252 x 124, which the rule that no side
    // be more than twice the other makes 252 x 128.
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
    EXPECT_EQ(wide->getTexture()->getPixelsWide(), 252);
    EXPECT_EQ(wide->getTexture()->getPixelsHigh(), 128);
    EXPECT_FALSE(wide->isRotated());
    EXPECT_TRUE(tall->isRotated());
    EXPECT_EQ(tall->getRect().size, engine::Size(60, 250));
}

TEST_F(SheetWriter, FramesStayUprightWhereTurningSavesLittle) {
    // Upright, A (60 x 20) above B (20 x 24) take 60 x 48; B turned would save a twelfth
    // (60 x 44).
    const std::vector<Picture> pictures = {
        block("A.png", 60, 20, 0, 0, 60, 20, assetgen::hex(0x102030)),
        block("B.png", 20, 24, 0, 0, 20, 24, assetgen::hex(0x302010)),
    };
    packAndLoad(pictures);
    const auto a = engine::SpriteFrameCache::getInstance().getSpriteFrameByName("A.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getTexture()->getPixelsWide(), 60);
    EXPECT_EQ(a->getTexture()->getPixelsHigh(), 48);
    for (const char* name : {"A.png", "B.png"}) {
        EXPECT_FALSE(
            engine::SpriteFrameCache::getInstance().getSpriteFrameByName(name)->isRotated())
            << name;
    }
    expectSameAsAlone(pictures);
}

TEST_F(SheetWriter, ALongFrameKeepsALongSheet) {
    // A 1000 x 10 strip alone: a sheet no more than twice as long as high would be 1000 x 500,
    // nearly all of it empty; the strip keeps its own shape (the height a multiple of 4).
    const std::vector<Picture> pictures = {
        block("Strip.png", 1000, 10, 0, 0, 1000, 10, assetgen::hex(0x405060)),
    };
    packAndLoad(pictures);
    const auto strip = engine::SpriteFrameCache::getInstance().getSpriteFrameByName("Strip.png");
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->getTexture()->getPixelsWide(), 1000);
    EXPECT_EQ(strip->getTexture()->getPixelsHigh(), 12);
    expectSameAsAlone(pictures);
}

TEST_F(SheetWriter, ManyFramesMakeASquarishSheet) {
    // Forty 60 x 30 frames would pack tightest in a long strip or column; the sheet is kept
    // no more than twice as long as it is high, at little cost.
    std::vector<Picture> pictures;
    for (int i = 0; i < 40; ++i) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"  // GCC 12's false positive on "literal" + string&&
        pictures.push_back(block("F" + std::to_string(i) + ".png", 60, 30, 0, 0, 60, 30,
                                 assetgen::hex(0x101010 * (i % 15 + 1))));
#pragma GCC diagnostic pop
    }
    packAndLoad(pictures);
    const auto f = engine::SpriteFrameCache::getInstance().getSpriteFrameByName("F0.png");
    ASSERT_NE(f, nullptr);
    const int w = f->getTexture()->getPixelsWide(), h = f->getTexture()->getPixelsHigh();
    EXPECT_LE(std::max(w, h), 2 * std::min(w, h)) << w << "x" << h;
    EXPECT_LE(w * h, 40 * 62 * 32 * 9 / 8) << w << "x" << h;
    expectSameAsAlone(pictures);
}

TEST_F(SheetWriter, ListsOfOnePageShareItsPicture) {
    assetgen::Pack pack(root_.string());
    pack.alsoAtHalfScale((root_ / "half").string());
    const std::vector<Picture> first = {
        block("One1.png", 40, 30, 2, 3, 30, 20, assetgen::hex(0xc03020)),
        block("One2.png", 50, 50, 10, 10, 20, 30, assetgen::hex(0x20c030)),
    };
    const std::vector<Picture> second = {
        block("Two1.png", 64, 16, 0, 0, 64, 16, assetgen::hex(0x2030c0)),
    };
    pack.writePage("S/Both", {{"S/First", first}, {"S/Second", second}});
    for (const char* folder : {"S", "half/S"}) {
        SCOPED_TRACE(folder);
        EXPECT_TRUE(fs::is_regular_file(root_ / folder / "Both.png"));
        EXPECT_FALSE(fs::exists(root_ / folder / "First.png"));
        EXPECT_FALSE(fs::exists(root_ / folder / "Second.png"));
        for (const char* list : {"First.plist", "Second.plist"}) {
            const std::optional<std::string> text =
                engine::files::readFile((root_ / folder / list).string());
            ASSERT_TRUE(text) << list;
            EXPECT_NE(text->find("<key>textureFileName</key>\n        <string>Both.png</string>"),
                      std::string::npos)
                << list;
            EXPECT_NE(
                text->find("<key>realTextureFileName</key>\n        <string>Both.png</string>"),
                std::string::npos)
                << list;
        }
    }
    auto& frames = engine::SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames.addSpriteFramesWithFile("S/First.plist"));
    ASSERT_TRUE(frames.addSpriteFramesWithFile("S/Second.plist"));
    // Each list holds its own frames only; all of them draw from the one picture.
    EXPECT_EQ(frames.getFrameCount(), 3u);
    EXPECT_EQ(frames.getSpriteFrameByName("One1.png")->getTexture(),
              frames.getSpriteFrameByName("Two1.png")->getTexture());
    EXPECT_EQ(frames.getSpriteFrameByName("Two1.png")->getTexture(),
              engine::TextureCache::getInstance().getTextureForKey("S/Both.png"));
    std::vector<Picture> all = first;
    all.insert(all.end(), second.begin(), second.end());
    expectSameAsAlone(all);
    frames.removeAll();
    ASSERT_TRUE(frames.addSpriteFramesWithFile("S/Second.plist"));
    EXPECT_EQ(frames.getFrameCount(), 1u);
}

TEST_F(SheetWriter, APageRefusesAListElsewhereAndAFrameTwice) {
    assetgen::Pack pack(root_.string());
    const Picture a = block("A.png", 10, 10, 0, 0, 10, 10, assetgen::hex(0x102030));
    const Picture b = block("B.png", 10, 10, 0, 0, 10, 10, assetgen::hex(0x302010));
    // The loader reads a list's texture beside the list: a list in another folder would miss it.
    EXPECT_THROW(pack.writePage("S/Page", {{"S/One", {a}}, {"T/Two", {b}}}), std::runtime_error);
    EXPECT_THROW(pack.writePage("S/Page", {{"S/One", {a}}, {"S/Two", {a.renamed("A.png")}}}),
                 std::runtime_error);
    EXPECT_FALSE(fs::exists(root_ / "S/Page.png"));
}

}  // namespace
