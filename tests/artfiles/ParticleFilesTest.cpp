// Particle files as editors write them: no emission rate (also with a life of 0 and a
// variance), y values written for a y-down space, blend pairs outside the renderer's table.

#include <gtest/gtest.h>

#include "../render/TextEncoding.h"
#include "ArtFixture.h"
#include "engine/render/DrawContext.h"
#include "engine/render/ParticleSystem.h"

namespace engine::testing {
namespace {

// Side of the square canvas. draw uses it for the surface and the design resolution alike, so one
// design point is one pixel and the middle is at (200, 200).
constexpr int kCanvas = 400;

// Each test starts with spark.png already in the scratch root, because the particle fixtures name
// it as their texture.
class ParticleFiles : public ArtFixture {
protected:
    void SetUp() override {
        ArtFixture::SetUp();
        writeSpark();
    }

    // A failed load is reported here but does not end the test, since EXPECT_NE is not fatal.
    // Callers therefore assert on the pointer again before they use it.
    Ptr<ParticleSystem> load(const std::string& fixture) {
        copyFixture(fixture);
        Ptr<ParticleSystem> ps = ParticleSystem::create(fixture);
        EXPECT_NE(ps, nullptr) << fixture;
        return ps;
    }

    static void run(ParticleSystem& ps, float seconds) {
        // Steps at a fixed 60 per second, so a run does not depend on the machine's speed: 1.5 s
        // is 90 steps. Rounding matters because a product just under a whole number would
        // otherwise lose a step.
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) {
            ps.advance(1 / 60.0f);
        }
    }

    // The system with its emitter in the middle of the canvas, after `seconds`.
    Image drawAfter(const Ptr<ParticleSystem>& ps, float seconds) {
        // Placed before the first step, so the whole simulation runs with the emitter where it
        // will be drawn.
        ps->setPosition(kCanvas / 2, kCanvas / 2);
        run(*ps, seconds);
        return draw(ps, kCanvas);
    }
};

TEST_F(ParticleFiles, LifeZeroWithAVarianceAndNoRateKeepsThePoolFull) {
    // Neither file gives a rate and both have a life of 0, so a rate worked out as pool size over
    // life has no usable divisor. The test checks that particles still appear.
    for (const char* file : {"ring.plist", "phoenix.plist"}) {
        SCOPED_TRACE(file);
        const Ptr<ParticleSystem> ps = load(file);
        ASSERT_NE(ps, nullptr);
        EXPECT_TRUE(ps->isEmissionRateDerived());
        EXPECT_FLOAT_EQ(ps->getLife(), 0);
        const Image image = drawAfter(ps, 1.0f);
        // Every frame tops the pool up; about half the newcomers draw a life above 0.
        EXPECT_GT(ps->getParticleCount(), ps->getTotalParticles() / 3);
        // A live count alone would not show that anything reaches the screen; this asks for a
        // little under one percent of the 160000 pixels.
        EXPECT_GT(litPixels(image), 1500);
    }
}

TEST_F(ParticleFiles, RingParticlesSitOnTheirRadius) {
    const Ptr<ParticleSystem> ps = load("ring.plist");
    ASSERT_NE(ps, nullptr);
    const Image image = drawAfter(ps, 1.0f);
    int onRing = 0, elsewhere = 0;
    for (int y = 0; y < kCanvas; ++y) {
        for (int x = 0; x < kCanvas; ++x) {
            const Color4B c = pixelAt(image, x, y);
            // The same brightness threshold as litPixels, so faint edges of the spark count as
            // background.
            if (c.r + c.g + c.b <= 30) {
                continue;
            }
            // Measures from the pixel's centre, hence the half. Pixel (320, 200) lies about 120.5
            // from the middle and counts as on the ring, whose band runs from 111 to 129.
            const float r = std::hypot(x + 0.5f - kCanvas / 2, y + 0.5f - kCanvas / 2);
            (std::abs(r - 120) <= 9 ? onRing : elsewhere) += 1;
        }
    }
    EXPECT_GT(onRing, 2000);
    // Not one lit pixel may lie off the band, so a particle drawn at the emitter or drifting
    // inwards fails the test.
    EXPECT_EQ(elsewhere, 0);
}

TEST_F(ParticleFiles, RateIsTheFilesOrAPoolsWorthPerLife) {
    struct Case {
        const char* keys;
        float rate;
        bool derived;
    };
    // Without a usable rate the pool is spread over one life: 40 / 0.5 = 80. A life of 0 or below
    // is taken as 0.001, giving 40000. A finite rate in the file wins, even 0, while nan counts as
    // absent and gives 40 / 2 = 20.
    const Case cases[] = {
        {"<key>particleLifespan</key><real>0.5</real>", 80, true},
        {"<key>particleLifespan</key><real>0.5</real><key>emissionRate</key><real>15</real>", 15,
         false},
        {"<key>particleLifespan</key><real>2</real><key>emissionRate</key><real>nan</real>", 20,
         true},
        {"<key>particleLifespan</key><real>0</real>", 40 / 0.001f, true},
        {"<key>particleLifespan</key><real>-3</real>", 40 / 0.001f, true},
        {"<key>particleLifespan</key><real>1</real><key>emissionRate</key><real>0</real>", 0,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const Ptr<ParticleSystem> ps = ParticleSystem::createWithData(
            std::string("<plist><dict><key>maxParticles</key><integer>40</integer>") + c.keys +
                "</dict></plist>",
            "", "rate.plist");
        ASSERT_NE(ps, nullptr);
        EXPECT_FLOAT_EQ(ps->getEmissionRate(), c.rate);
        EXPECT_EQ(ps->isEmissionRateDerived(), c.derived);
    }
    // Counted over all the cases together: only the nan row may complain, so a missing rate has to
    // pass silently.
    EXPECT_EQ(logLinesWith("emissionRate not a finite number"), 1);
}

TEST_F(ParticleFiles, YDownFileDrawsTheSamePictureAsItsYUpTwin) {
    for (const char* pair : {"trail", "swirl"}) {
        SCOPED_TRACE(pair);
        Image pictures[2];
        Ptr<ParticleSystem> down;
        for (int i = 0; i < 2; ++i) {
            // Reseeded for each twin before it is loaded, so both draw the same random numbers;
            // otherwise the pictures would differ whatever the axis.
            services::random().seed(77);
            const Ptr<ParticleSystem> ps =
                load(std::string(pair) + (i == 0 ? "-y-up.plist" : "-y-down.plist"));
            ASSERT_NE(ps, nullptr);
            EXPECT_EQ(ps->isYFlipped(), i == 1);
            pictures[i] = drawAfter(ps, 1.5f);
            // After the loop this holds the y-down system, already simulated, for the mirror check
            // below.
            down = ps;
        }
        // Two blank pictures would be equal too, so the first must show something before equality
        // means anything.
        EXPECT_GT(litPixels(pictures[0]), 300);
        EXPECT_EQ(pictures[0].rgba, pictures[1].rgba);
        // Read as if its y axis pointed up, the y-down file is the mirror picture.
        down->setYFlipped(false);
        // The particles are not stepped again, so the changed axis is what makes this picture
        // differ.
        EXPECT_NE(draw(down, kCanvas).rgba, pictures[0].rgba);
    }
}

// A baseline little-endian RGBA TIFF, one strip, uncompressed: the picture format older
// particle editors embed (gzip-compressed, in base64).
std::string tiff(const Image& image) {
    // The explicit length keeps the trailing zero byte, which a plain C string would drop.
    std::string out = std::string("II*\0", 4);
    // Low byte first, as the "II" byte order mark promises; put32 builds on it by writing the low
    // half first.
    const auto put16 = [&](uint16_t v) { out.append({char(v & 0xFF), char(v >> 8)}); };
    const auto put32 = [&](uint32_t v) {
        put16(static_cast<uint16_t>(v & 0xFFFF));
        put16(static_cast<uint16_t>(v >> 16));
    };
    // Offsets are worked out before anything is written and must match the order of the appends
    // below. For a 3x2 picture the 24 pixel bytes start at 8, the four sample sizes at 32 and the
    // directory at 40.
    const uint32_t pixels = 8, bytes = static_cast<uint32_t>(image.rgba.size());
    const uint32_t bits = pixels + bytes, directory = bits + 8;
    put32(directory);
    out.append(image.rgba.begin(), image.rgba.end());
    for (int i = 0; i < 4; ++i) {
        put16(8);  // bits per sample
    }
    // One directory entry of 12 bytes. The last field holds the value itself if it fits in four
    // bytes and otherwise an offset to it, as with the four sample sizes.
    struct Tag {
        uint16_t tag, type;
        uint32_t count, value;
    };
    // TIFF wants the entries in ascending tag order, so a new one has to go in its numeric place.
    const Tag tags[] = {
        {256, 4, 1, static_cast<uint32_t>(image.width)},
        {257, 4, 1, static_cast<uint32_t>(image.height)},
        {258, 3, 4, bits},
        {259, 3, 1, 1},  // no compression
        {262, 3, 1, 2},  // RGB
        {273, 4, 1, pixels},
        {277, 3, 1, 4},
        {278, 4, 1, static_cast<uint32_t>(image.height)},
        {279, 4, 1, bytes},
        {284, 3, 1, 1},  // chunky
        {338, 3, 1, 2},  // the fourth sample is unassociated alpha
    };
    put16(static_cast<uint16_t>(std::size(tags)));
    for (const Tag& t : tags) {
        put16(t.tag);
        put16(t.type);
        put32(t.count);
        // A single 16-bit value sits in the first two bytes of the four-byte field, and the rest
        // is padding that keeps the entry at 12 bytes.
        if (t.type == 3 && t.count == 1) {
            put16(static_cast<uint16_t>(t.value));
            put16(0);
        } else {
            put32(t.value);
        }
    }
    // An offset of 0 to the next directory ends the chain: the file holds one picture.
    put32(0);
    return out;
}

TEST_F(ParticleFiles, EmbeddedGzipTiffIsThePicture) {
    Image picture(3, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            uint8_t* p = picture.pixel(x, y);
            // Red changes with x and green with y, so swapped axes or channels show up. Alpha
            // falls to 255, 215 and 175 across the row, so colours left premultiplied would show
            // as well.
            p[0] = static_cast<uint8_t>(80 * x);
            p[1] = static_cast<uint8_t>(200 * y);
            p[2] = 7;
            p[3] = static_cast<uint8_t>(255 - 40 * x);
        }
    }
    // The file also names a texture by path, but the embedded data has to win. The line breaks
    // around the base64 text check that white space is skipped.
    const Ptr<ParticleSystem> ps = ParticleSystem::createWithData(
        "<plist><dict><key>maxParticles</key><real>10</real>"
        "<key>textureFileName</key><string>/Users/ann/fire.tiff</string>"
        "<key>textureImageData</key><string>\n" +
            base64(gzipped(tiff(picture)), true) + "\n</string></dict></plist>",
        "", "tiff.plist");
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->getTextureSource(), "embedded 3x2 picture");
    ASSERT_TRUE(ps->getTexture()->hasPixels());
    // Straight alpha, as every other picture: the decoder's premultiplied colours are undone
    // (to within the rounding the premultiplying cost).
    const Image& decoded = ps->getTexture()->getImage();
    // Fatal, because the loop below indexes both buffers by the decoded size.
    ASSERT_EQ(decoded.rgba.size(), picture.rgba.size());
    for (size_t i = 0; i < decoded.rgba.size(); ++i) {
        // One step of tolerance covers the rounding: red 80 at alpha 215 is premultiplied to 67
        // and comes back as 79.
        EXPECT_NEAR(decoded.rgba[i], picture.rgba[i], 1) << "byte " << i;
    }
}

TEST(Blend, PairsOutsideTheTableDrawAsTheClosestMode) {
    struct Case {
        uint32_t src, dst;
        BlendMode mode;
        bool exact;
    };
    using B = BlendFunc;
    // The rows marked true are the pairs the renderer draws exactly, and several of them share a
    // mode. The rest check the fallback, which picks by what the pair does to the destination,
    // down to a pair of unknown values that ends as Alpha.
    const Case cases[] = {
        {B::kSrcAlpha, B::kOneMinusSrcAlpha, BlendMode::Alpha, true},
        {B::kOne, B::kOneMinusSrcAlpha, BlendMode::Alpha, true},
        {B::kSrcAlpha, B::kOne, BlendMode::Additive, true},
        {B::kOne, B::kOne, BlendMode::Additive, true},
        {B::kDstColor, B::kZero, BlendMode::Multiply, true},
        {B::kZero, B::kSrcColor, BlendMode::Multiply, true},
        {B::kOne, B::kZero, BlendMode::Opaque, true},
        // Keeps the destination and adds: additive.
        {B::kDstAlpha, B::kOne, BlendMode::Additive, false},
        {B::kOneMinusDstColor, B::kOne, BlendMode::Additive, false},
        {B::kOne, B::kOneMinusSrcColor, BlendMode::Additive, false},  // screen
        // Scales the destination by the source's colour: multiply.
        {B::kDstColor, B::kOneMinusSrcAlpha, BlendMode::Multiply, false},
        {B::kDstColor, B::kSrcColor, BlendMode::Multiply, false},
        // Throws the destination away: opaque.
        {B::kSrcAlpha, B::kZero, BlendMode::Opaque, false},
        // Mixes by some alpha: source over.
        {B::kOneMinusDstAlpha, B::kDstAlpha, BlendMode::Alpha, false},
        {B::kSrcAlpha, B::kOneMinusDstAlpha, BlendMode::Alpha, false},
        {0, 0xFFFF, BlendMode::Alpha, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.src) + ", " + std::to_string(c.dst));
        const BlendFunc f{c.src, c.dst};
        // mode() has to answer for every pair, so isSupported() is the only way to tell an exact
        // match from a substitute.
        EXPECT_EQ(f.mode(), c.mode);
        EXPECT_EQ(f.isSupported(), c.exact);
    }
}

TEST_F(ParticleFiles, UnsupportedBlendPairIsDrawnAsTheClosestAndLoggedOnce) {
    // The same file is loaded twice on purpose: the warning is expected once for both, not once
    // per system.
    const Ptr<ParticleSystem> first = load("odd-blend.plist");
    const Ptr<ParticleSystem> second = load("odd-blend.plist");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(logLinesWith("(772, 1) is drawn as additive"), 1);
    run(*first, 0.5f);
    DrawContext context;
    // The system is never positioned in this test, so the transform moves its origin to the middle
    // of the 1000x1000 area.
    context.begin(Affine{1, 0, 0, 1, 500, 500}, {1000, 1000});
    context.visit(*first);
    // Fatal, because with no quads there might be no first batch to look at below.
    ASSERT_GT(context.getQuadCount(), 0);
    EXPECT_EQ(context.getBatches()[0].blend, BlendMode::Additive);
}

TEST_F(ParticleFiles, NonFiniteNumbersReadAsDefaultsAndRunawayParticlesAreNotDrawn) {
    const Ptr<ParticleSystem> ps = load("non-finite-particles.plist");
    ASSERT_NE(ps, nullptr);
    // Each bad key is reported by name, exactly once, so neither a silent default nor a repeated
    // warning passes.
    for (const char* key : {"emissionRate", "particleLifespanVariance", "angle", "yCoordFlipped",
                            "finishParticleSize"}) {
        EXPECT_EQ(logLinesWith(key), 1) << key;
    }
    // The non-finite rate is treated like a missing one and derived from the pool and the life.
    EXPECT_TRUE(ps->isEmissionRateDerived());
    EXPECT_FLOAT_EQ(ps->getAngle(), 0);
    EXPECT_EQ(ps->getEmitterMode(), EmitterMode::Gravity);
    run(*ps, 2.0f);
    DrawContext context;
    context.begin(Affine::identity(), {kCanvas, kCanvas});
    context.visit(*ps);
    for (const DrawContext::Vertex& v : context.getVertices()) {
        // Finite is not enough: a runaway particle can have a huge but finite position, so the
        // size of the coordinates is bounded as well.
        ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::abs(v.x) < 1e7f &&
                    std::abs(v.y) < 1e7f);
    }
    draw(ps, kCanvas);  // and the renderer takes what is left
}

TEST_F(ParticleFiles, CountsNoPoolCanHoldAreRefused) {
    for (const char* count : {"1e300", "-1", "0", "100001", "nan", "<dict/>"}) {
        SCOPED_TRACE(count);
        // Cleared for every count, so a message left by the previous one cannot satisfy the check
        // below.
        logLines.clear();
        // Plain counts are wrapped as a number, so -1 becomes <real>-1</real>, while the entry
        // starting with '<' goes in as it is to give the key a value of the wrong type.
        const std::string value =
            count[0] == '<' ? std::string(count) : std::string("<real>") + count + "</real>";
        EXPECT_EQ(ParticleSystem::createWithData(
                      "<plist><dict><key>maxParticles</key>" + value + "</dict></plist>", "",
                      "count.plist"),
                  nullptr);
        EXPECT_GE(logLinesWith("maxParticles"), 1);
    }
}

}  // namespace
}  // namespace engine::testing
