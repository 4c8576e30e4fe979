// Labels: TrueType text laid out at creation, alignment, outline, Cyrillic, character maps and
// unreadable fonts.

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/Backend.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Label.h"

namespace engine::testing {
namespace {

// These tests build labels from two real fonts and from a digit picture, then check three outputs:
// the size the label reports, the pixels of its texture, and the quads a DrawContext collects when
// it visits the label. Pixel checks go through inkBox, which measures where the text really landed
// and so catches a label that has the right size but is blank or misplaced. Setters are followed
// directly by reads, with no frame in between, so layout must be up to date whenever it is asked
// for. Failure cases look for the file's name in the fixture's log lines.
const std::string kBold = std::string(GG_SYSTEM_FONT_DIR) + "/Comfortaa-Bold.ttf";
const std::string kLight = std::string(GG_SYSTEM_FONT_DIR) + "/Comfortaa-Light.ttf";

using Labels = RenderFixture;

// The box around pixels with some alpha.
Rect inkBox(const Image& image) {
    // The bounds start inside out, so the first inked pixel sets all four, and maxX stays -1 if
    // there is none.
    int minX = image.width, minY = image.height, maxX = -1, maxY = -1;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // The threshold is about a quarter of full alpha, so faint smoothed edges do not widen
            // the box.
            if (image.pixel(x, y)[3] > 64) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    // maxX and maxY are set together, so testing one is enough to spot a blank image.
    if (maxX < 0) {
        return {};
    }
    // Both ends are inclusive, hence the + 1: ink only in column 3 has width 3 - 3 + 1 = 1.
    return Rect(static_cast<float>(minX), static_cast<float>(minY),
                static_cast<float>(maxX - minX + 1), static_cast<float>(maxY - minY + 1));
}

TEST_F(Labels, SizeIsKnownRightAfterCreationForBothFonts) {
    struct Case {
        const std::string* font;
        float size;
    };
    for (const Case c :
         {Case{&kBold, 60}, Case{&kLight, 60}, Case{&kBold, 40}, Case{&kLight, 80}}) {
        SCOPED_TRACE(*c.font + " " + std::to_string(c.size));
        const Ptr<Label> label = Label::createWithTTF("Giant Guard", *c.font, c.size);
        ASSERT_TRUE(label->isUsable());
        const Size size = label->getContentSize();
        // One line of Comfortaa is a little taller than its point size.
        EXPECT_GT(size.height, c.size * 0.95f);
        EXPECT_LT(size.height, c.size * 1.5f);
        // The bounds scale with the point size: at 60, the eleven characters must take between 240
        // and 480.
        EXPECT_GT(size.width, c.size * 4);
        EXPECT_LT(size.width, c.size * 8);
        ASSERT_NE(label->getTexture(), nullptr);
        EXPECT_EQ(label->getTexture()->getContentSize(), size);
        // A texture of the right size could still be blank or cut short, so the ink itself must
        // span over 80% of the width.
        EXPECT_GT(inkBox(label->getTexture()->getImage()).size.width, size.width * 0.8f);
    }
    const Size bold = Label::createWithTTF("Giant Guard", kBold, 60)->getContentSize();
    const Size light = Label::createWithTTF("Giant Guard", kLight, 60)->getContentSize();
    EXPECT_GT(bold.width, light.width);  // the bold cut is wider
}

TEST_F(Labels, NewTextResizesAtOnce) {
    const Ptr<Label> label = Label::createWithTTF("0", kLight, 60);
    const float one = label->getContentSize().width;
    label->setString("00000");
    EXPECT_NEAR(label->getContentSize().width, 5 * one, 3);
    label->setString("");
    // Empty text counts as no lines at all, not as one empty line, and leaves no height behind.
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
    EXPECT_EQ(label->getLineCount(), 0);
}

TEST_F(Labels, LinesBreakAtNewlinesAndWrapInsideAWidth) {
    const Ptr<Label> one = Label::createWithTTF("Play", kBold, 50);
    const Ptr<Label> two = Label::createWithTTF("Play\nagain", kBold, 50);
    EXPECT_EQ(two->getLineCount(), 2);
    EXPECT_GT(two->getContentSize().height, 1.8f * one->getContentSize().height);
    EXPECT_LT(two->getContentSize().height, 2.4f * one->getContentSize().height);

    const Ptr<Label> wrapped =
        Label::createWithTTF("one two three four five six", kLight, 40, Size(200, 0));
    EXPECT_GE(wrapped->getLineCount(), 3);
    // The label reports the full width it was given, even where the wrapped lines end short of it.
    EXPECT_EQ(wrapped->getContentSize().width, 200);
    EXPECT_LE(inkBox(wrapped->getTexture()->getImage()).getMaxX(), 200);
}

TEST_F(Labels, AlignmentPlacesTheTextInsideTheBox) {
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        float expectX, expectY;  // ink centre as a fraction of the box, y down
    };
    const Case cases[] = {
        {TextHAlignment::Left, TextVAlignment::Top, 0.1f, 0.2f},
        {TextHAlignment::Center, TextVAlignment::Center, 0.5f, 0.5f},
        {TextHAlignment::Right, TextVAlignment::Bottom, 0.9f, 0.8f},
    };
    for (const Case& c : cases) {
        const Ptr<Label> label = Label::createWithTTF("ab", kBold, 40, Size(400, 200), c.h, c.v);
        EXPECT_EQ(label->getContentSize(), Size(400, 200));
        const Rect ink = inkBox(label->getTexture()->getImage());
        // The tolerance is 0.1 of 400, or 40 pixels, so the left-aligned ink centre may lie
        // anywhere from 0 to 80.
        EXPECT_NEAR(ink.getMidX() / 400, c.expectX, 0.1f);
        EXPECT_NEAR(ink.getMidY() / 200, c.expectY, 0.12f);
    }
    // Changing the alignment afterwards moves the text too.
    const Ptr<Label> label = Label::createWithTTF("ab", kBold, 40, Size(400, 200));
    label->setHorizontalAlignment(TextHAlignment::Right);
    // 300 is three quarters of the box; text left in the centre would sit near 200 and fail.
    EXPECT_GT(inkBox(label->getTexture()->getImage()).getMidX(), 300);
}

TEST_F(Labels, OutlineSurroundsTheColouredGlyphs) {
    const Ptr<Label> plain = Label::createWithTTF("0/1", kLight, 60);
    const Ptr<Label> outlined = Label::createWithTTF("0/1", kLight, 60);
    outlined->setTextColor({95, 56, 84, 255});
    outlined->enableOutline({255, 255, 255, 255}, 2);
    // An outline of 2 adds 2 on each side, so 4 in each dimension, give or take 2 for rounding.
    EXPECT_NEAR(outlined->getContentSize().width, plain->getContentSize().width + 4, 2);
    EXPECT_NEAR(outlined->getContentSize().height, plain->getContentSize().height + 4, 2);
    int white = 0, text = 0;
    const Image& image = outlined->getTexture()->getImage();
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const Color4B p = pixelAt(image, x, y);
            // Only pixels within 10 of a pure colour count, which leaves out most blends where
            // glyph and outline meet.
            white += near(p, {255, 255, 255, 255}, 10) ? 1 : 0;
            text += near(p, {95, 56, 84, 255}, 10) ? 1 : 0;
        }
    }
    EXPECT_GT(white, 50);
    EXPECT_GT(text, 50);
}

TEST_F(Labels, CyrillicHasRealGlyphs) {
    const Ptr<Label> a = Label::createWithTTF("Б", kBold, 60);
    const Ptr<Label> b = Label::createWithTTF("Д", kBold, 60);
    ASSERT_NE(a->getTexture(), nullptr);
    ASSERT_NE(b->getTexture(), nullptr);
    // Missing glyphs would be the same empty box twice.
    EXPECT_NE(a->getTexture()->getImage().rgba, b->getTexture()->getImage().rgba);
    const Ptr<Label> word = Label::createWithTTF("Загрузка", kBold, 55);
    EXPECT_GT(word->getContentSize().width, 55 * 3);
    EXPECT_GT(inkBox(word->getTexture()->getImage()).size.width, 55 * 3);
}

TEST_F(Labels, UnreadableFontGivesAnEmptyLabelAndNamesTheFile) {
    // One file exists but holds no font, the other is never written; both must fail in the same
    // way.
    writeText("fonts/Broken.ttf", "not a font at all");
    for (const char* font : {"fonts/Broken.ttf", "fonts/Absent.ttf"}) {
        SCOPED_TRACE(font);
        // Cleared on each pass so that the count below belongs to this font alone.
        logLines.clear();
        const Ptr<Label> label = Label::createWithTTF("text", font, 40);
        ASSERT_NE(label, nullptr);
        EXPECT_FALSE(label->isUsable());
        EXPECT_EQ(label->getContentSize(), Size(0, 0));
        EXPECT_GE(logLinesWith(font), 1);
        // Changing a failed label must be harmless: it still adds no quads when visited.
        label->setString("more text");
        label->enableOutline({0, 0, 0, 255}, 2);
        DrawContext context;
        context.begin(Affine::identity(), {100, 100});
        context.visit(*label);
        EXPECT_EQ(context.getQuadCount(), 0);
    }
    // A good font at size zero is unusable too.
    EXPECT_FALSE(Label::createWithTTF("x", kBold, 0)->isUsable());
}

TEST_F(Labels, OneFaceServesEveryLabelOfALookAndOutlivesThem) {
    // The handle from openFont is dropped at the end of this statement, so the raw pointer stays
    // usable only because the backend keeps the face. The measurements further down rely on that.
    const FontFace* bold = backend::openFont(kBold, 40).get();
    ASSERT_NE(bold, nullptr);
    {
        const Ptr<Label> label = Label::createWithTTF("gone", kBold, 40);
        label->enableOutline({0, 0, 0, 255}, 3);
    }
    // Still the same face once every label that held it is gone; another outline is another.
    EXPECT_EQ(backend::openFont(kBold, 40).get(), bold);
    // Outline and size are both part of what tells faces apart, so changing either one must give a
    // different face.
    EXPECT_NE(backend::openFont(kBold, 40, 3).get(), bold);
    EXPECT_NE(backend::openFont(kBold, 41).get(), bold);
    // A width answered from memory is the width measured the first time, and texts measured
    // past the memory's size still measure right.
    const int word = bold->measureWidth("Загрузка");
    // 5000 different texts crowd the memory, so the first word may have to be measured afresh
    // below.
    for (int i = 0; i < 5000; ++i) {
        bold->measureWidth(std::to_string(i));
    }
    EXPECT_EQ(bold->measureWidth("Загрузка"), word);
    EXPECT_LT(bold->measureWidth("1"), bold->measureWidth("11111"));
}

TEST_F(Labels, CharacterMapDrawsOneCellPerCharacter) {
    // Ten cells of 5 x 8 in two rows of five: '0'..'4' then '5'..'9'.
    writePng("score.png", solidImage(25, 16, {255, 255, 255, 255}));
    const Ptr<Label> label = Label::createWithCharMap("score.png", 5, 8, '0');
    ASSERT_TRUE(label->isUsable());
    label->setString("123467890");
    EXPECT_EQ(label->getContentSize(), Size(45, 8));
    // With the anchor at the corner the text starts at x = 0, which the position check on '7'
    // needs.
    label->setAnchorPoint({0, 0});

    DrawContext context;
    context.begin(Affine::identity(), {100, 100});
    context.visit(*label);
    ASSERT_EQ(context.getQuadCount(), 9);
    // '7' is the third cell of the second row (on the shared page the small picture went to).
    const DrawContext::Vertex* seven = &context.getVertices()[4 * 5];
    const Ptr<Texture> map = TextureCache::getInstance().getTextureForKey("score.png");
    ASSERT_NE(map, nullptr);
    // '7' is cell 7 counted from '0': column 2, row 1. Its left edge is 2 * 5 = 10 of 25 pixels
    // and its bottom edge 16 of 16, with v running down.
    const Vec2 corner = map->toPageUV({10 / 25.f, 16 / 16.f});
    EXPECT_FLOAT_EQ(seven[0].u, corner.x);
    EXPECT_FLOAT_EQ(seven[0].v, corner.y);
    // Five characters of width 5 come before it.
    EXPECT_FLOAT_EQ(seven[0].x, 25);

    label->setString("1 A");  // no cell for ' ' or 'A': gaps
    // Gaps keep their cell's width: 3 * 5 = 15, though only the '1' is drawn.
    EXPECT_EQ(label->getContentSize(), Size(15, 8));
    // Beginning again drops the nine earlier quads, so the count covers this visit only.
    context.begin(Affine::identity(), {100, 100});
    context.visit(*label);
    EXPECT_EQ(context.getQuadCount(), 1);

    const Ptr<Label> missing = Label::createWithCharMap("nothing.png", 5, 8, '0');
    EXPECT_FALSE(missing->isUsable());
    EXPECT_GE(logLinesWith("nothing.png"), 1);
    missing->setString("12");
    EXPECT_EQ(missing->getContentSize(), Size(0, 0));
}

}  // namespace
}  // namespace engine::testing
