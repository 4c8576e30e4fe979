// Files that try to take the game down: pictures whose header claims a huge size (embedded in
// a particle file, or a sheet's texture through the asynchronous loader), truncated files,
// values of the wrong type, deep nesting and huge counts. None may crash, hang or take more
// than a little memory.

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <regex>

#include "ArtFixture.h"
#include "engine/core/MainThread.h"
#include "engine/render/DrawContext.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Plist.h"
#include "engine/render/SpriteFrameCache.h"

namespace engine::testing {
namespace {

// Feeds damaged, oversized or malformed input to the sheet, particle, picture and property list
// loaders, then checks the returned value, the log line, or simply that the call comes back. The
// fixture's tests work through process-wide caches, so a helper that loads many variants empties
// the sprite frames after each one. The memory checks read the peak resident size, a high-water
// mark of the whole process that never falls again, so tests run earlier in the same process count
// towards it.
long peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

class Robustness : public ArtFixture {
protected:
    // Loads `text` as both kinds of file and runs what loads for a moment: nothing may crash.
    void loadEverything(const std::string& text, const Ptr<Texture>& sheet) {
        // The result is ignored on purpose: a refused sheet is as good an outcome as a loaded one.
        SpriteFrameCache::getInstance().addSpriteFramesWithData(text, sheet, "fuzz.plist");
        // Frames from one variant must not remain when the next is loaded, or the tests would
        // build on each other's leftovers.
        SpriteFrameCache::getInstance().removeAll();
        // Null means the particle file was refused, which is allowed; only a system that was made
        // is run and drawn.
        if (const Ptr<ParticleSystem> ps = ParticleSystem::createWithData(text, "", "fuzz.plist")) {
            // Twenty steps of 1/60 s, a third of a second, put the parsed numbers through the
            // simulation as well as the parser.
            for (int i = 0; i < 20; ++i) {
                ps->advance(1 / 60.0f);
            }
            DrawContext context;
            context.begin(Affine::identity(), {256, 256});
            context.visit(*ps);
        }
    }
};

TEST_F(Robustness, EmbeddedPictureClaimingAHugeSizeIsRefusedBeforeItsPixelsExist) {
    copyFixture("huge-embedded.plist");
    const Ptr<ParticleSystem> ps = ParticleSystem::create("huge-embedded.plist");
    ASSERT_NE(ps, nullptr);  // the file is fine; only its picture is refused
    // The system falls back to a built-in picture, so it can still be drawn.
    EXPECT_EQ(ps->getTextureSource(), "plain dot (built in)");
    EXPECT_EQ(logLinesWith("30000x30000, larger than the largest picture drawn (8192x8192)"), 1);
    // At four bytes a pixel the full picture would take 30000 x 30000 x 4 = 3.6 billion bytes,
    // about 3433 MB, far over this bound.
    EXPECT_LT(peakMegabytes(), 1024);
}

TEST_F(Robustness, SheetTextureClaimingAHugeSizeIsRefusedByTheAsynchronousLoader) {
    const std::string png = hugePng(30000, 30000);
    // The encoded file has to be small, so that the memory check below is about decoded pixels and
    // not about the file.
    ASSERT_LT(png.size(), 200u * 1024);
    writeText("Huge/Sheet.png", png);
    copyFixture("format2-sheet.plist");
    bool called = false;
    Ptr<Texture> delivered;
    TextureCache::getInstance().addImageAsync("Huge/Sheet.png", [&](Ptr<Texture> texture) {
        called = true;
        delivered = std::move(texture);
    });
    // The callback arrives through the main thread's queue, which nothing else drains here. The
    // loop stops once it has run and gives up after 500 x 5 ms, about 2.5 seconds.
    for (int i = 0; i < 500 && !called; ++i) {
        drainMainThreadQueue();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // `delivered` starts out null, so without this check a callback that never came would pass for
    // a refusal.
    ASSERT_TRUE(called);
    EXPECT_EQ(delivered, nullptr);
    EXPECT_EQ(logLinesWith("Huge/Sheet.png\" is 30000x30000"), 1);
    // With a null texture the sheet has nothing to cut its frames from and must be refused too.
    EXPECT_FALSE(
        SpriteFrameCache::getInstance().addSpriteFramesWithFile("format2-sheet.plist", delivered));
    // The synchronous path has to refuse the same file; the log was counted before this second
    // attempt.
    EXPECT_EQ(TextureCache::getInstance().addImage("Huge/Sheet.png"), nullptr);
    EXPECT_LT(peakMegabytes(), 1024);
}

TEST_F(Robustness, PicturesLargerThanTheRenderersLargestTextureAreRefused) {
    // 70 x 10 is 700 pixels, far fewer than the 4096 of 64 x 64, so it is the width alone that
    // breaks the limit: each side is checked, not the area.
    writePng("wide.png", solidImage(70, 10, {9, 9, 9, 255}));
    writePng("fits.png", solidImage(64, 64, {9, 9, 9, 255}));
    gfx::setLargestPicture(64, 64);
    EXPECT_EQ(TextureCache::getInstance().addImage("wide.png"), nullptr);
    EXPECT_EQ(logLinesWith("wide.png\" is 70x10, larger than the largest picture drawn (64x64)"),
              1);
    // A picture of exactly the limit is accepted.
    EXPECT_NE(TextureCache::getInstance().addImage("fits.png"), nullptr);
    // The limit is global, so this also lifts it for later tests. The same file then loads, which
    // shows that the earlier refusal was not remembered.
    gfx::setLargestPicture(0, 0);  // no renderer limit: 8192 x 8192
    EXPECT_NE(TextureCache::getInstance().addImage("wide.png"), nullptr);
}

TEST_F(Robustness, TruncatedFilesNeverCrash) {
    writeSpark();
    const Ptr<Texture> sheet = Texture::create(solidImage(16, 16, {255, 255, 255, 255}), "s");
    for (const char* fixture :
         {"format2-sheet.plist", "turned-size-sheet.plist", "ring.plist", "trail-y-down.plist",
          "huge-embedded.plist", "non-finite-particles.plist"}) {
        SCOPED_TRACE(fixture);
        const std::string text = fixtureText(fixture);
        // The step is a 97th of the text but at least 1, since a step of 0 would never end: 9700
        // bytes are cut at 0, 100, 200 and so on, a text under 97 bytes at each byte. The first
        // cut gives an empty file.
        for (size_t cut = 0; cut < text.size(); cut += std::max<size_t>(1, text.size() / 97)) {
            loadEverything(text.substr(0, cut), sheet);
        }
    }
    // Truncated pictures, by header and by body.
    const std::string png = hugePng(300, 200);
    for (size_t cut = 0; cut < png.size(); cut += 7) {
        gfx::decodeImageBytes(png.substr(0, cut), "cut.png");
    }
    // Cut inside a chunk: the decoder would read on past the end, and a chunk length made of
    // what it found there kept it checksumming nothing for minutes.
    const std::string ihdr = png.substr(0, 33);
    const std::string cutChunk = ihdr + std::string("\0\0\0\x06bKGD\0\xff", 10);
    // Lines logged by the cuts above are dropped, so the count below belongs to this one call.
    logLines.clear();
    EXPECT_FALSE(gfx::decodeImageBytes(cutChunk, "cut-chunk.png"));
    EXPECT_EQ(logLinesWith("\"cut-chunk.png\" is a truncated or damaged PNG"), 1);
    // The last four bytes are the end chunk's checksum: even a file with all its pixel data is
    // refused when its end is missing.
    EXPECT_FALSE(gfx::decodeImageBytes(png.substr(0, png.size() - 4), "no-end.png"));
    const auto whole = gfx::decodeImageBytes(png, "whole.png");
    // The uncut bytes must decode, or the refusals above would prove nothing about the cutting.
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->width, 300);
}

TEST_F(Robustness, ValuesOfTheWrongTypeNeverCrash) {
    writeSpark();
    const Ptr<Texture> sheet = Texture::create(solidImage(16, 16, {255, 255, 255, 255}), "s");
    // Besides wrong element types these hold numbers that do not fit: an integer beyond 64 bits,
    // -1e308, which a double holds but a float does not, and 1e39, just past the largest float.
    const char* replacements[] = {"<dict/>",
                                  "<array><dict/></array>",
                                  "<string>x</string>",
                                  "<real>nan</real>",
                                  "<integer>99999999999999999999999</integer>",
                                  "<real>-1e308</real>",
                                  "<true/>",
                                  "<data>!!!</data>",
                                  "<string>{{1e39,1},{2,3}}</string>",
                                  "<string>{,}</string>"};
    // Matches one value without children. Keys are not matched, so each replacement lands under a
    // name the loader really looks up.
    const std::regex value("<(real|integer|string)>[^<]*</(real|integer|string)>|<true/>|<false/>");
    for (const char* fixture : {"format2-sheet.plist", "turned-size-sheet.plist",
                                "trail-y-up.plist", "swirl-y-down.plist", "ring.plist"}) {
        SCOPED_TRACE(fixture);
        const std::string text = fixtureText(fixture);
        // The iterator refers to `text` and `value`, so both stay unchanged while it runs; each
        // variant is a spliced copy with exactly one value replaced.
        for (auto it = std::sregex_iterator(text.begin(), text.end(), value);
             it != std::sregex_iterator(); ++it) {
            for (const char* replacement : replacements) {
                loadEverything(text.substr(0, it->position()) + replacement +
                                   text.substr(it->position() + it->length()),
                               sheet);
            }
        }
    }
}

TEST(PlistLimits, DeepNestingAndHugeCountsAreRefusedWithAReason) {
    struct Case {
        std::string xml;
        const char* reason;
    };
    std::string deep = "<plist>";
    for (int i = 0; i < 200000; ++i) {
        deep += "<array>";
    }
    std::string many = "<plist><array>";
    // 1 << 20 is 1048576, the limit itself; ten more values go past it.
    for (int i = 0; i < (1 << 20) + 10; ++i) {
        many += "<true/>";
    }
    // Each reason is a fragment looked for in the error text. The 100000 arrays are properly
    // closed, so that only the depth limit can refuse them.
    const Case cases[] = {
        {deep + "</plist>", "not XML"},  // unclosed
        {[] {
             std::string closed = "<plist>";
             for (int i = 0; i < 100000; ++i) {
                 closed += "<array>";
             }
             for (int i = 0; i < 100000; ++i) {
                 closed += "</array>";
             }
             return closed + "</plist>";
         }(),
         "nested more than 64 deep"},
        {many + "</array></plist>", "more than 1048576 values"},
        {"<plist><dict><key>a</key></dict></plist>", "has no value"},
        {"<plist><dict><real>1</real></dict></plist>", "without a key"},
        {"<plist><dict><key>a</key><real>x</real></dict></plist>", "not a number"},
        {"<plist><dict><key>a</key><blob/></dict></plist>", "unknown element"},
        {"bplist00\xd1\x01\x02", "a binary property list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        std::string error;
        EXPECT_FALSE(parsePlist(c.xml, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(PlistLimits, FileNamesInsideAListStayBesideIt) {
    struct Case {
        const char* name;
        const char* expected;
    };
    // A relative path that stays below the list's folder is kept whole. An absolute path, a drive
    // letter or a step upwards leaves only the last part, and a name without a file part gives an
    // empty string.
    const Case cases[] = {
        {"fire.png", "Gameplay/fire.png"},
        {"sub/fire.png", "Gameplay/sub/fire.png"},
        {"/Users/ann/Desktop/fire.png", "Gameplay/fire.png"},
        {"C:\\Art\\fire.png", "Gameplay/fire.png"},
        {"../../etc/fire.png", "Gameplay/fire.png"},
        {"a/../../fire.png", "Gameplay/fire.png"},
        {"..", ""},
        {"", ""},
        {"/", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fileBeside("Gameplay/", c.name), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace engine::testing
