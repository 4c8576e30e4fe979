// Sprite sheets: property lists of both packer formats read into frames, and bad sheets.

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/Plist.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"

namespace engine::testing {
namespace {

// Wraps the body in the XML header, the doctype and the root dict, so callers pass only the key
// and value pairs of that dict.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\"><dict>" +
           body + "</dict></plist>\n";
}

// One plain frame and one that is both turned and trimmed, in format 2.
const std::string kFormat2 = plist(
    "<key>frames</key><dict>"
    "<key>Plain.png</key><dict><key>frame</key><string>{{2,4},{10,6}}</string>"
    "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
    "<key>sourceColorRect</key><string>{{0,0},{10,6}}</string>"
    "<key>sourceSize</key><string>{10,6}</string></dict>"
    "<key>Turned.png</key><dict><key>frame</key><string>{{20,2},{12,8}}</string>"
    "<key>offset</key><string>{1,-2}</string><key>rotated</key><true/>"
    "<key>sourceColorRect</key><string>{{3,5},{12,8}}</string>"
    "<key>sourceSize</key><string>{16,14}</string></dict>"
    "</dict>"
    "<key>metadata</key><dict><key>format</key><integer>2</integer>"
    "<key>size</key><string>{64,64}</string>"
    "<key>textureFileName</key><string>sheet.png</string></dict>");

// The same frames in format 3, with an alias.
const std::string kFormat3 = plist(
    "<key>frames</key><dict>"
    "<key>Plain.png</key><dict><key>aliases</key><array><string>Same.png</string></array>"
    "<key>spriteOffset</key><string>{0,0}</string><key>spriteSize</key><string>{10,6}</string>"
    "<key>spriteSourceSize</key><string>{10,6}</string>"
    "<key>textureRect</key><string>{{2,4},{10,6}}</string>"
    "<key>textureRotated</key><false/></dict>"
    "<key>Turned.png</key><dict><key>aliases</key><array/>"
    "<key>spriteOffset</key><string>{1,-2}</string><key>spriteSize</key><string>{12,8}</string>"
    "<key>spriteSourceSize</key><string>{16,14}</string>"
    "<key>textureRect</key><string>{{20,2},{12,8}}</string>"
    "<key>textureRotated</key><true/></dict>"
    "</dict>"
    "<key>metadata</key><dict><key>format</key><integer>3</integer>"
    "<key>pixelFormat</key><string>RGBA8888</string>"
    "<key>premultiplyAlpha</key><false/>"
    "<key>realTextureFileName</key><string>sheet.png</string>"
    "<key>size</key><string>{64,64}</string>"
    "<key>textureFileName</key><string>sheet.png</string></dict>");

// Tests that pass sheetTexture() to the cache need no picture on disk. Its 64 x 64 pixels match
// the size both sample sheets declare, so the edges of the sample frames can be checked against
// it.
class Frames : public RenderFixture {
protected:
    Ptr<Texture> sheetTexture() {
        return Texture::create(solidImage(64, 64, {255, 255, 255, 255}), "sheet");
    }
};

TEST_F(Frames, BothFormatsGiveTheSameRectanglesOffsetsAndSizes) {
    // Both texts go through the same expectations, so a difference in how either format's keys are
    // read shows up as a failure.
    for (const std::string* text : {&kFormat2, &kFormat3}) {
        SpriteFrameCache& cache = SpriteFrameCache::getInstance();
        // Both sheets use the same frame names; without emptying the cache, the second pass could
        // be checking frames left by the first.
        cache.removeAll();
        ASSERT_TRUE(cache.addSpriteFramesWithData(*text, sheetTexture(), "sheet.plist"));

        const Ptr<SpriteFrame> plain = cache.getSpriteFrameByName("Plain.png");
        ASSERT_NE(plain, nullptr);
        EXPECT_EQ(plain->getRect(), Rect(2, 4, 10, 6));
        EXPECT_FALSE(plain->isRotated());
        EXPECT_EQ(plain->getOriginalSize(), Size(10, 6));
        EXPECT_EQ(plain->getTrimmedRectInOriginal(), Rect(0, 0, 10, 6));

        const Ptr<SpriteFrame> turned = cache.getSpriteFrameByName("Turned.png");
        ASSERT_NE(turned, nullptr);
        // The rectangle keeps the picture's own 12 x 8 even for a turned frame, although in the
        // texture it takes up 8 x 12.
        EXPECT_EQ(turned->getRect(), Rect(20, 2, 12, 8));
        EXPECT_TRUE(turned->isRotated());
        // The offset says how far the trimmed part's centre lies from the centre of the untrimmed
        // picture, y up. Format 2 also gives the part's place from the top, {3,5}, and the two
        // agree: 14 - 5 - 8 leaves 1 below it.
        EXPECT_EQ(turned->getOffset(), Vec2(1, -2));
        EXPECT_EQ(turned->getOriginalSize(), Size(16, 14));
        // Centred in 16 x 14, then moved by the offset (y up): x = 2 + 1, y = 3 - 2.
        EXPECT_EQ(turned->getTrimmedRectInOriginal(), Rect(3, 1, 12, 8));
    }
    // The cache still holds the last pass, format 3, which is the one that declares the alias.
    // Reordering the loop would break this check.
    EXPECT_TRUE(SpriteFrameCache::getInstance().hasFrame("Same.png"));  // the format-3 alias
}

TEST_F(Frames, TextureCoordinatesFollowThePackedRectangle) {
    ASSERT_TRUE(
        SpriteFrameCache::getInstance().addSpriteFramesWithData(kFormat2, sheetTexture(), "s"));
    // Corners come in the order bottom-left, bottom-right, top-right, top-left of the upright
    // picture, whether or not the frame is turned.
    Vec2 uv[4];
    SpriteFrameCache::getInstance().getSpriteFrameByName("Plain.png")->getCornerUVs(uv);
    // Bottom-left of the picture is the bottom-left of its rectangle in the texture (y down).
    EXPECT_EQ(uv[0], Vec2(2 / 64.f, 10 / 64.f));
    // The top-right corner: x = 2 + 10 = 12, and the top edge is the smaller y, 4, because texture
    // y runs down.
    EXPECT_EQ(uv[2], Vec2(12 / 64.f, 4 / 64.f));
    // A turned frame covers 8 x 12 texture pixels; its left edge runs along their top.
    SpriteFrameCache::getInstance().getSpriteFrameByName("Turned.png")->getCornerUVs(uv);
    // The rectangle starts at (20, 2) and, turned, reaches x = 20 + 8 = 28 and y = 2 + 12 = 14.
    // The picture lies a quarter turn clockwise: its bottom edge runs down the left side of that
    // area, so the bottom-left corner sits at the area's top-left.
    EXPECT_EQ(uv[0], Vec2(20 / 64.f, 2 / 64.f));   // bottom-left
    EXPECT_EQ(uv[1], Vec2(20 / 64.f, 14 / 64.f));  // bottom-right
    EXPECT_EQ(uv[2], Vec2(28 / 64.f, 14 / 64.f));  // top-right
    EXPECT_EQ(uv[3], Vec2(28 / 64.f, 2 / 64.f));   // top-left
}

TEST_F(Frames, SpriteTakesTheUntrimmedSizeAndCentredAnchor) {
    ASSERT_TRUE(
        SpriteFrameCache::getInstance().addSpriteFramesWithData(kFormat2, sheetTexture(), "s"));
    const Ptr<Sprite> sprite = Sprite::createWithSpriteFrameName("Turned.png");
    ASSERT_NE(sprite, nullptr);
    // The size is the untrimmed 16 x 14, not the packed 12 x 8, so trimming a picture does not
    // shift or resize the layout built on it.
    EXPECT_EQ(sprite->getContentSize(), Size(16, 14));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // Changing the frame also changes the content size; code that positions things by the sprite's
    // size must read it again afterwards.
    EXPECT_TRUE(sprite->setSpriteFrame("Plain.png"));
    EXPECT_EQ(sprite->getContentSize(), Size(10, 6));
}

TEST_F(Frames, UnknownNameGivesNoFrameAndOneLogLine) {
    // A sheet is loaded first, so the misses below are about the name and not about an empty
    // cache.
    ASSERT_TRUE(
        SpriteFrameCache::getInstance().addSpriteFramesWithData(kFormat2, sheetTexture(), "s"));
    EXPECT_EQ(SpriteFrameCache::getInstance().getSpriteFrameByName("Missing.png"), nullptr);
    EXPECT_EQ(logLinesWith("Missing.png"), 1);
    EXPECT_FALSE(SpriteFrameCache::getInstance().hasFrame("Missing.png"));
    EXPECT_EQ(logLinesWith("Missing.png"), 1);  // hasFrame asks quietly

    // Creating a sprite from an unknown name gives null, not a blank sprite, so callers must check
    // the result.
    EXPECT_EQ(Sprite::createWithSpriteFrameName("Missing2.png"), nullptr);
    const Ptr<Sprite> sprite = Sprite::createWithSpriteFrameName("Plain.png");
    // Kept to show that a refused change leaves both the old frame and the old size in place.
    const Ptr<SpriteFrame> before = sprite->getSpriteFrame();
    EXPECT_FALSE(sprite->setSpriteFrame("Missing3.png"));
    EXPECT_EQ(sprite->getSpriteFrame(), before);
    EXPECT_EQ(sprite->getContentSize(), Size(10, 6));
}

// The list names its picture as plain sheet.png; the name is resolved against the list's own
// folder, giving Sheets/sheet.png.
TEST_F(Frames, SheetFileFindsTheTextureItNames) {
    writePng("Sheets/sheet.png", solidImage(64, 64, {10, 20, 30, 255}));
    writeText("Sheets/Things.plist", kFormat3);
    ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("Sheets/Things.plist"));
    const Ptr<SpriteFrame> frame =
        SpriteFrameCache::getInstance().getSpriteFrameByName("Plain.png");
    ASSERT_NE(frame, nullptr);
    // The texture is cached under its full resource path, so code that asks for that picture later
    // shares the one the frames use.
    EXPECT_EQ(frame->getTexture(),
              TextureCache::getInstance().getTextureForKey("Sheets/sheet.png"));
}

TEST_F(Frames, SheetWithoutTextureNameUsesThePngBesideIt) {
    std::string text = kFormat2;
    // Works on format 2 because sheet.png, nine characters, occurs in it once; format 3 names the
    // picture twice. The new name points at no file, so loading falls back to the picture with the
    // list's own base name, Things.png.
    text.replace(text.find("sheet.png"), 9, "gone.png");
    writePng("Sheets/Things.png", solidImage(64, 64, {10, 20, 30, 255}));
    writeText("Sheets/Things.plist", text);
    ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("Sheets/Things.plist"));
    EXPECT_NE(TextureCache::getInstance().getTextureForKey("Sheets/Things.png"), nullptr);
}

// The half-scale copy of kFormat3's plain frame: the same frame at half the pixels.
const std::string kFormat3AtHalf = plist(
    "<key>frames</key><dict>"
    "<key>Plain.png</key><dict>"
    "<key>spriteOffset</key><string>{0,0}</string><key>spriteSize</key><string>{5,3}</string>"
    "<key>spriteSourceSize</key><string>{5,3}</string>"
    "<key>textureRect</key><string>{{1,2},{5,3}}</string>"
    "<key>textureRotated</key><false/></dict>"
    "</dict>"
    "<key>metadata</key><dict><key>format</key><integer>3</integer>"
    "<key>realTextureFileName</key><string>sheet.png</string>"
    "<key>size</key><string>{32,32}</string>"
    "<key>textureFileName</key><string>sheet.png</string></dict>");

// A pack keeps its own copy of a sheet's list beside its picture and need not keep the root's
// (the page's half-scale pack has none): the list read is the one of the picture's pack. A
// sheet the full-size pictures leave to the half-scale pack is read from there.
TEST_F(Frames, ASheetsListComesFromThePackOfItsTexture) {
    // Each row says which pack is chosen and which of the four possible files exist. The expected
    // pointsPerPixel then tells which picture was used: 1 for the 64-pixel one in the root, 2 for
    // the 32-pixel one in the half pack.
    struct Case {
        const char* what;
        const char* pack;
        bool rootList, halfList, halfTexture;
        float pointsPerPixel;  // of the texture the frames are drawn from
        bool rootTexture = true;
    };
    // The picture is settled first and the list follows it. In the fifth row the half pack has a
    // list but no picture, so the root's picture is drawn and the root's list must go with it. The
    // last two rows have no root picture, so the half one serves whichever pack is chosen. The
    // order matters: the checks after the loop start from the files the last row leaves.
    const Case cases[] = {
        {"the full pack", "", true, true, true, 1},
        {"the half pack", "half", true, true, true, 2},
        {"the half pack without the root's list", "half", false, true, true, 2},
        {"the half pack without a copy of the sheet", "half", true, false, false, 1},
        {"the half pack with a copy of the list but not of the texture", "half", true, true, false,
         1},
        {"the full pack leaving the sheet to the half pack", "", false, true, true, 2, false},
        {"the half pack of a sheet only it keeps", "half", false, true, true, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Files and both caches are cleared for each row; a leftover picture, list or cached frame
        // from the row before could satisfy the checks in place of the right one.
        std::filesystem::remove_all(resource("Sheets"));
        std::filesystem::remove_all(resource("half"));
        TextureCache::getInstance().removeAll();
        SpriteFrameCache::getInstance().removeAll();
        TextureCache::getInstance().setPicturePack(c.pack, 2.0f);
        logLines.clear();
        if (c.rootTexture) {
            writePng("Sheets/sheet.png", solidImage(64, 64, {10, 20, 30, 255}));
        }
        if (c.rootList) {
            writeText("Sheets/Things.plist", kFormat3);
        }
        if (c.halfList) {
            writeText("half/Sheets/Things.plist", kFormat3AtHalf);
        }
        if (c.halfTexture) {
            writePng("half/Sheets/sheet.png", solidImage(32, 32, {10, 20, 30, 255}));
        }

        // The name carries no pack folder, and it is the same in every row, even where the root
        // has no list to read.
        EXPECT_EQ(SpriteFrameCache::textureOfSheet("Sheets/Things.plist"), "Sheets/sheet.png");
        ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("Sheets/Things.plist"));
        const Ptr<SpriteFrame> frame =
            SpriteFrameCache::getInstance().getSpriteFrameByName("Plain.png");
        ASSERT_NE(frame, nullptr);
        // In points, whichever pack: a list paired with the other pack's picture is off by two.
        EXPECT_EQ(frame->getRect(), Rect(2, 4, 10, 6));
        EXPECT_EQ(frame->getOriginalSize(), Size(10, 6));
        // The pixel width must agree with the scale: 64 / 1 = 64 in the root, 64 / 2 = 32 in the
        // half pack.
        EXPECT_EQ(frame->getTexture()->getPointsPerPixel(), c.pointsPerPixel);
        EXPECT_EQ(frame->getTexture()->getPixelsWide(), 64 / c.pointsPerPixel);
        // Falling from one pack to the other is normal, so it must not log anything.
        EXPECT_EQ(logLines, std::vector<std::string>());
    }

    // With no lower pack, a sheet the root lacks is missing, and says so.
    TextureCache::getInstance().setPicturePack("", 1.0f);
    // The last row left the sheet only under half/. With no pack chosen and none below, that copy
    // is out of reach and loading has to fail.
    TextureCache::getInstance().setLowerPack("", 2.0f);
    TextureCache::getInstance().removeAll();
    SpriteFrameCache::getInstance().removeAll();
    logLines.clear();
    EXPECT_FALSE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("Sheets/Things.plist"));
    EXPECT_GE(logLinesWith("Sheets/Things.plist"), 1);
    EXPECT_EQ(SpriteFrameCache::getInstance().getFrameCount(), 0u);
    // Puts the lower pack back before the next part, since the texture cache is shared and keeps
    // its settings.
    TextureCache::getInstance().setLowerPack(TextureCache::kHalfScalePack, 2.0f);
    TextureCache::getInstance().setPicturePack("half", 2.0f);

    // A half-scale picture whose pack has no copy of the list: the root's frames would miss it.
    writePng("Sheets/sheet.png", solidImage(64, 64, {10, 20, 30, 255}));
    writeText("Sheets/Things.plist", kFormat3);
    // Clears the list the last row left in the half pack, so only the picture written next is
    // there.
    std::filesystem::remove_all(resource("half/Sheets"));
    writePng("half/Sheets/sheet.png", solidImage(32, 32, {10, 20, 30, 255}));
    TextureCache::getInstance().removeAll();
    SpriteFrameCache::getInstance().removeAll();
    // Loading must fail although the root has a readable list. Its frames would even fit inside 32
    // x 32 pixels (the turned one ends at 28, 14), so a bounds check alone would accept them and
    // draw the wrong part of the picture.
    EXPECT_FALSE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("Sheets/Things.plist"));
    EXPECT_GE(logLinesWith("Sheets/Things.plist"), 1);
    EXPECT_EQ(SpriteFrameCache::getInstance().getFrameCount(), 0u);
}

TEST_F(Frames, BadSheetsAreRefusedWithTheirNameInTheLog) {
    struct Case {
        const char* what;
        std::string text;
    };
    // The rows fail at different depths: the XML, the plist root, the missing frames dict, a text
    // cut in half, and a sheet whose one frame has a rectangle with a single pair. That last row
    // sets a rule: a sheet that yields no usable frame counts as failed.
    const Case cases[] = {
        {"not XML", "this is { not a plist"},
        {"XML but no plist", "<?xml version=\"1.0\"?><html/>"},
        {"no frames", plist("<key>metadata</key><dict/>")},
        {"truncated", kFormat2.substr(0, kFormat2.size() / 2)},
        {"only broken frames", plist("<key>frames</key><dict><key>A.png</key><dict><key>frame</key>"
                                     "<string>{{1,2}}</string></dict></dict>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared per row, so the log line found below belongs to this sheet and not to an earlier
        // one of the same name.
        logLines.clear();
        writeText("bad.plist", c.text);
        // A good picture lies beside each bad list, so the refusal comes from the text and not
        // from a missing texture.
        writePng("bad.png", solidImage(8, 8, {1, 2, 3, 255}));
        EXPECT_FALSE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("bad.plist"));
        EXPECT_GE(logLinesWith("bad.plist"), 1);
    }
    logLines.clear();
    EXPECT_FALSE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("absent.plist"));
    EXPECT_GE(logLinesWith("absent.plist"), 1);
    // Handing over a texture does not help when the list itself cannot be read.
    EXPECT_FALSE(
        SpriteFrameCache::getInstance().addSpriteFramesWithFile("absent.plist", sheetTexture()));
    // The cache was not emptied between rows, so this covers them all: no refused sheet may leave
    // a frame behind.
    EXPECT_EQ(SpriteFrameCache::getInstance().getFrameCount(), 0u);
}

TEST_F(Frames, BrokenOrOutOfBoundsFramesAreSkippedAndTheRestKept) {
    // Three of these frames probe the 64 x 64 texture's edges or the number reader. Outside.png
    // reaches 60 + 8 = 68. TurnedOutside.png would reach 40 + 30 = 70 if its turn were ignored,
    // but turned it ends at y = 48. The list has no metadata either: with the texture passed in,
    // no picture name is needed.
    const std::string text = plist(
        "<key>frames</key><dict>"
        "<key>Good.png</key><dict><key>frame</key><string>{{0,0},{8,8}}</string></dict>"
        "<key>Garbled.png</key><dict><key>frame</key><string>{{0,0},{x,8}}</string></dict>"
        "<key>Outside.png</key><dict><key>frame</key><string>{{60,60},{8,8}}</string></dict>"
        "<key>TurnedOutside.png</key><dict><key>frame</key><string>{{0,40},{8,30}}</string>"
        "<key>rotated</key><true/></dict>"
        "</dict>");
    ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithData(text, sheetTexture(),
                                                                        "mixed.plist"));
    EXPECT_TRUE(SpriteFrameCache::getInstance().hasFrame("Good.png"));
    EXPECT_FALSE(SpriteFrameCache::getInstance().hasFrame("Garbled.png"));
    EXPECT_FALSE(SpriteFrameCache::getInstance().hasFrame("Outside.png"));
    // Turned, 8 x 30 covers 30 x 8 pixels from (0, 40): inside the 64 x 64 texture.
    EXPECT_TRUE(SpriteFrameCache::getInstance().hasFrame("TurnedOutside.png"));
    // One line for each skipped frame, Garbled.png and Outside.png, naming the sheet they came
    // from.
    EXPECT_EQ(logLinesWith("mixed.plist"), 2);
}

// Plain TEST without the fixture: these parsers work on strings alone and need no renderer, files
// or caches.
TEST(Plist, ReadsNestedValuesAndStructStrings) {
    std::string error;
    const auto value = parsePlist(
        "<plist><dict><key>a</key><real>1.5</real><key>b</key><integer>-3</integer>"
        "<key>c</key><true/><key>d</key><dict><key>e</key><string>x</string></dict>"
        "<key>f</key><array><string>1</string><string>2</string></array></dict></plist>",
        error);
    ASSERT_TRUE(value) << error;
    EXPECT_FLOAT_EQ(value->getFloat("a"), 1.5f);
    EXPECT_EQ(value->getNumber("b"), -3);
    EXPECT_TRUE(value->getBool("c"));
    EXPECT_EQ(value->findDict("d")->getString("e"), "x");
    EXPECT_EQ(value->find("f")->array.size(), 2u);
    // A missing key gives the caller's default, so a lookup by itself does not tell an absent
    // value from one equal to the default.
    EXPECT_EQ(value->getFloat("missing", 7), 7);

    EXPECT_EQ(parsePlistRect("{{1.5,-2},{3,4}}"), Rect(1.5f, -2, 3, 4));
    // Spaces around the numbers are accepted.
    EXPECT_EQ(parsePlistPoint("{ 3 , 4 }"), Vec2(3, 4));
    // The count of numbers must match exactly: three are too few for a rectangle and, in the next
    // line, too many for a point. Neither is padded or cut.
    EXPECT_FALSE(parsePlistRect("{{1,2},{3}}"));
    EXPECT_FALSE(parsePlistPoint("{1,2,3}"));
    // A key with no value after it makes the whole parse fail; the pairs of a dict must be
    // complete.
    EXPECT_FALSE(parsePlist("<plist><dict><key>a</key></dict></plist>", error));
    // Eight characters carry six bytes and the one padding sign takes one off, leaving the five of
    // Hello.
    EXPECT_EQ(decodeBase64("SGVsbG8="), "Hello");
    // A character outside the base64 alphabet refuses the whole text; skipping it would return
    // wrong bytes unnoticed.
    EXPECT_FALSE(decodeBase64("SGV*bG8="));
}

}  // namespace
}  // namespace engine::testing
