// Sprite sheets as packers write them: turned frames in format 2 and in format 3 with the
// packed size in textureRect, drawn onto exactly the pixels of their source picture; frames
// with numbers no picture has are refused and the rest of the sheet kept.

#include <gtest/gtest.h>

#include "ArtFixture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"

namespace engine::testing {
namespace {

constexpr int kW = 6, kH = 4;  // the source picture

// Every pixel a different colour, so a transposed, mirrored or shifted picture shows.
Color4B sourcePixel(int x, int y) {
    return {static_cast<uint8_t>(30 + 40 * x), static_cast<uint8_t>(40 + 60 * y), 200, 255};
}

class SheetFiles : public ArtFixture {
protected:
    // The 16 x 16 sheet both fixtures describe: the picture turned a quarter turn clockwise at
    // (3, 5) (4 x 6 pixels) and upright at (9, 1).
    void writeSheetTexture() {
        Image sheet(16, 16);
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                const Color4B c = sourcePixel(x, y);
                // Clockwise: the picture's bottom-left corner goes to the stored top-left.
                uint8_t* turned = sheet.pixel(3 + (kH - 1 - y), 5 + x);
                uint8_t* upright = sheet.pixel(9 + x, 1 + y);
                for (uint8_t* p : {turned, upright}) {
                    p[0] = c.r;
                    p[1] = c.g;
                    p[2] = c.b;
                    p[3] = c.a;
                }
            }
        }
        writePng("sheet.png", sheet);
    }

    // The frame drawn at scale 1 with its bottom-left corner on design point (5, 5) of a
    // 16 x 16 picture: its top-left pixel is (5, 7).
    Image drawFrame(const std::string& frameName) {
        auto sprite = Sprite::createWithSpriteFrameName(frameName);
        EXPECT_NE(sprite, nullptr) << frameName;
        if (!sprite) {
            return Image(16, 16);
        }
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(5, 5);
        return draw(sprite, 16);
    }
};

TEST_F(SheetFiles, TurnedAndUprightFramesLandOnTheSourcePicturesPixels) {
    writeSheetTexture();
    for (const char* sheet : {"format2-sheet.plist", "turned-size-sheet.plist"}) {
        SCOPED_TRACE(sheet);
        SpriteFrameCache::getInstance().removeAll();
        copyFixture(sheet);
        ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet));
        for (const char* frameName : {"Turned.png", "Upright.png"}) {
            SCOPED_TRACE(frameName);
            const Ptr<SpriteFrame> frame =
                SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
            ASSERT_NE(frame, nullptr);
            EXPECT_EQ(frame->getRect().size, Size(kW, kH));
            EXPECT_EQ(frame->getOriginalSize(), Size(kW, kH));
            const Image image = drawFrame(frameName);
            int wrong = 0;
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < 16; ++x) {
                    const bool inside = x >= 5 && x < 5 + kW && y >= 7 && y < 7 + kH;
                    const Color4B expected =
                        inside ? sourcePixel(x - 5, y - 7) : Color4B{0, 0, 0, 255};
                    if (pixelAt(image, x, y) != expected) {
                        ++wrong;
                        ADD_FAILURE()
                            << "pixel (" << x << ", " << y << ") is " << int(pixelAt(image, x, y).r)
                            << "," << int(pixelAt(image, x, y).g) << " not " << int(expected.r)
                            << "," << int(expected.g);
                    }
                    if (wrong > 40) {
                        return;
                    }
                }
            }
        }
    }
}

TEST_F(SheetFiles, NumbersNoPictureHasRefuseTheirFrameAndKeepTheRest) {
    copyFixture("non-finite-sheet.plist");
    writePng("sheet.png", solidImage(16, 16, {255, 255, 255, 255}));
    ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("non-finite-sheet.plist"));
    EXPECT_EQ(SpriteFrameCache::getInstance().getFrameNames(),
              std::vector<std::string>{"Good.png"});
    for (const char* refused : {"NanRect.png", "InfSize.png", "InfOffset.png", "HugeSource.png",
                                "HugeRect.png", "WrongType.png"}) {
        EXPECT_EQ(logLinesWith(std::string("\"") + refused + "\" skipped"), 1) << refused;
    }
}

TEST_F(SheetFiles, TextureNamedByTheArtistsOwnPathIsFoundBesideTheSheet) {
    writeSheetTexture();
    std::string text = fixtureText("format2-sheet.plist");
    for (const std::string& foreign :
         {std::string("/Users/ann/Desktop/sheet.png"), std::string("C:\\art\\sheet.png"),
          std::string("../../../outside/sheet.png")}) {
        SCOPED_TRACE(foreign);
        SpriteFrameCache::getInstance().removeAll();
        TextureCache::getInstance().removeAll();
        std::string named = text;
        size_t at;
        while ((at = named.find("<string>sheet.png</string>")) != std::string::npos) {
            named.replace(at, 26, "<string>" + foreign + "</string>");
        }
        writeText("art/foreign.plist", named);
        writePng("art/sheet.png", solidImage(16, 16, {1, 2, 3, 255}));
        ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("art/foreign.plist"));
        const Ptr<SpriteFrame> frame =
            SpriteFrameCache::getInstance().getSpriteFrameByName("Upright.png");
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->getTexture()->getKey(), "art/sheet.png");
    }
}

}  // namespace
}  // namespace engine::testing
