// The software renderer lays the copies it draws at their size onto its target itself. Its
// arithmetic must give SDL's own blit's bytes for every source alpha, source and destination
// channel, tint, fade and blending the game uses, and a frame drawn so must be SDL's frame to
// the byte, wherever its quads stand, clipped or not, scaled and kept or not.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/platform/gfx/Graphics.h"
#include "engine/platform/gfx/SoftwareDraw.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Sprite.h"

namespace engine::testing {
namespace {

uint32_t argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return a << 24 | r << 16 | g << 8 | b;
}

// 256 x 256: x is every channel value (each channel its own way), y every alpha.
std::vector<uint32_t> everyAlphaAndChannel() {
    std::vector<uint32_t> pixels(256 * 256);
    for (uint32_t y = 0; y < 256; ++y) {
        for (uint32_t x = 0; x < 256; ++x) {
            pixels[y * 256 + x] = argb(y, x, 255 - x, x ^ 0x55);
        }
    }
    return pixels;
}

// The destination for one round: every pixel the same, each channel a value of its own.
uint32_t under(uint32_t level) {
    return argb(level, 255 - level, (level * 7) & 255, level ^ 0xA3);
}

struct Surface {
    explicit Surface(int w, int h)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)) {}
    ~Surface() { SDL_FreeSurface(surface); }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    uint32_t* pixels() const { return static_cast<uint32_t*>(surface->pixels); }
    SDL_Surface* surface;
};

TEST(OwnBlits, GiveSdlsBlitBytesForEverySourceAndDestinationValue) {
    const struct {
        const char* name;
        Color4B tint;
        bool additive;
    } cases[] = {
        {"plain", {255, 255, 255, 255}, false},
        {"faded", {255, 255, 255, 128}, false},
        {"nearly clear", {255, 255, 255, 1}, false},
        {"nearly opaque", {255, 255, 255, 254}, false},
        {"one channel tinted", {255, 255, 254, 255}, false},
        {"tinted", {200, 17, 255, 255}, false},
        {"tinted and faded", {200, 17, 0, 77}, false},
        {"added", {255, 255, 255, 255}, true},
        {"added, tinted and faded", {3, 254, 128, 200}, true},
        {"added, faded to nothing", {255, 255, 255, 0}, true},
    };
    const std::vector<uint32_t> picture = everyAlphaAndChannel();
    Surface source(256, 256);
    std::copy(picture.begin(), picture.end(), source.pixels());
    Surface sdl(256, 256);
    std::vector<uint32_t> ours(256 * 256);
    const gfx::AlphaRuns runs = gfx::findRuns(picture.data(), 256, 256, 256);
    ASSERT_FALSE(runs.empty());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_SetSurfaceBlendMode(source.surface,
                                c.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceColorMod(source.surface, c.tint.r, c.tint.g, c.tint.b);
        SDL_SetSurfaceAlphaMod(source.surface, c.tint.a);
        // Every destination level: with each source pixel, every (source alpha, source
        // channel, destination channel) triple meets, and every destination alpha.
        int wrong = 0;
        for (uint32_t level = 0; level < 256; ++level) {
            std::fill(sdl.pixels(), sdl.pixels() + 256 * 256, under(level));
            std::fill(ours.begin(), ours.end(), under(level));
            ASSERT_EQ(SDL_BlitSurface(source.surface, nullptr, sdl.surface, nullptr), 0);
            // Half of the rounds with the runs, half without: both must be SDL's.
            gfx::blitOnto(picture.data(), 256, {0, 0, 256, 256}, {0, 0, 256, 256}, c.tint,
                          c.additive, level % 2 ? runs : gfx::AlphaRuns{}, ours.data(), 256);
            for (int i = 0; i < 256 * 256; ++i) {
                if (ours[i] != sdl.pixels()[i] && ++wrong <= 3) {
                    ADD_FAILURE() << std::hex << "source " << picture[i] << " over " << under(level)
                                  << ": SDL " << sdl.pixels()[i] << ", ours " << ours[i];
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

// Runs of clear, opaque and mixed pixels of every length about the shortest run kept, laid on
// in part (a window cutting runs anywhere): the same bytes as laying every pixel on.
TEST(OwnBlits, RunsChangeNothingWhereverThePartCutsThem) {
    constexpr int kW = 67, kH = 9;
    std::vector<uint32_t> picture(kW * kH);
    uint32_t seed = 12345;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW;) {
            seed = seed * 1103515245u + 12345u;
            const int length = 1 + static_cast<int>((seed >> 16) % 13);
            const uint32_t alpha = (seed >> 8) % 3 == 0 ? 0 : (seed >> 8) % 3 == 1 ? 255 : 140;
            for (int i = 0; i < length && x < kW; ++i, ++x) {
                picture[y * kW + x] = argb(alpha, x * 3, y * 20, 77);
            }
        }
    }
    const gfx::AlphaRuns runs = gfx::findRuns(picture.data(), kW, kH, kW);
    const gfx::PixelRect at{5, 3, kW, kH};
    const gfx::PixelRect parts[] = {{5, 3, kW, kH}, {6, 4, 60, 7}, {20, 3, 1, kH}, {40, 10, 32, 2}};
    const Color4B tints[] = {{255, 255, 255, 255}, {90, 200, 255, 160}};
    for (const gfx::PixelRect& part : parts) {
        for (const Color4B tint : tints) {
            for (const bool additive : {false, true}) {
                for (const bool filler : {false, true}) {
                    std::vector<uint32_t> withRuns(80 * 16, under(99)), without = withRuns;
                    const auto lay = filler ? gfx::blendOnto : gfx::blitOnto;
                    lay(picture.data(), kW, at, part, tint, additive, runs, withRuns.data(), 80);
                    lay(picture.data(), kW, at, part, tint, additive, {}, without.data(), 80);
                    EXPECT_EQ(withRuns, without)
                        << "part at " << part.x << "," << part.y << " tint " << int(tint.a)
                        << (additive ? " added" : "") << (filler ? " (the filler's)" : "");
                }
            }
        }
    }
}

class OwnBlitFrames : public PixelFixture {};

// Every alpha in the picture, in runs long and short.
Image softPicture(int w, int h) {
    Image image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = image.pixel(x, y);
            p[0] = static_cast<uint8_t>(x * 5);
            p[1] = static_cast<uint8_t>(y * 5);
            p[2] = static_cast<uint8_t>((x * y) & 255);
            p[3] = static_cast<uint8_t>(x < 12 ? 0 : x > 40 ? 255 : (x * 37 + y * 11) & 255);
        }
    }
    return image;
}

// A picture whose rows are each of one colour is laid on from one pixel a row: the bytes of
// laying on the whole picture, however the part cuts it, tinted, faded or added.
TEST(OwnBlits, RowsOfOneColourLayOnAsTheWholePicture) {
    constexpr int kW = 150, kH = 6;
    const uint32_t rows[kH] = {argb(0, 10, 20, 30),    argb(255, 200, 100, 50),
                               argb(1, 255, 255, 255), argb(128, 90, 0, 255),
                               argb(254, 3, 4, 5),     argb(255, 255, 255, 255)};
    std::vector<uint32_t> whole(kW * kH);
    for (int y = 0; y < kH; ++y) {
        std::fill(whole.begin() + y * kW, whole.begin() + (y + 1) * kW, rows[y]);
    }
    EXPECT_TRUE(gfx::rowsOfOneColour(whole.data(), kW, kH));
    const gfx::AlphaRuns runs = gfx::findRuns(whole.data(), kW, kH, kW);
    const gfx::PixelRect at{2, 1, kW, kH};
    for (const gfx::PixelRect part :
         {at, gfx::PixelRect{3, 2, 140, 4}, gfx::PixelRect{70, 1, 3, 6}}) {
        for (const Color4B tint : {Color4B{255, 255, 255, 255}, Color4B{90, 200, 255, 160}}) {
            for (const bool additive : {false, true}) {
                std::vector<uint32_t> fromRows(160 * 8, under(77)), fromWhole = fromRows;
                gfx::blitRowsOnto(rows, at, part, tint, additive, fromRows.data(), 160);
                gfx::blitOnto(whole.data(), kW, at, part, tint, additive, runs, fromWhole.data(),
                              160);
                EXPECT_EQ(fromRows, fromWhole)
                    << "part at " << part.x << " width " << part.w << " tint " << int(tint.a)
                    << (additive ? " added" : "");
            }
        }
    }
    whole[3 * kW + 149] ^= 1;  // one pixel off in one row
    EXPECT_FALSE(gfx::rowsOfOneColour(whole.data(), kW, kH));
}

// A scene of everything a copy drawn at its size can be: a frame drawn with our blits is SDL's
// frame to the byte, on the first frames (pictures scaled afresh) and once the scaled ones are
// kept.
TEST_F(OwnBlitFrames, AreSdlsFramesToTheByte) {
    auto picture = Texture::create(softPicture(40, 28), "soft");
    const struct {
        Vec2 at;
        float scale;
        Color3B tint;
        uint8_t opacity;
        bool additive;
    } sprites[] = {
        {{50.0f, 50.0f}, 1, {255, 255, 255}, 255, false},
        {{20.3f, 15.7f}, 1, {255, 255, 255}, 255, false},  // a fraction of a pixel off
        {{-5.5f, 92.25f}, 1, {255, 200, 90}, 255, false},  // across two edges of the screen
        {{95, 8}, 1, {255, 255, 255}, 120, false},
        {{70, 70}, 1, {40, 255, 160}, 200, true},
        {{35, 40}, 1.5f, {255, 255, 255}, 255, false},  // scaled: kept from the third frame
        {{80, 30}, 1.75f, {255, 120, 255}, 90, true},
        {{75, 85}, 2, {255, 255, 255}, 255, false},
    };
    for (const auto& s : sprites) {
        auto sprite = Sprite::createWithTexture(picture);
        sprite->setPosition(s.at);
        sprite->setScale(s.scale);
        sprite->setColor(s.tint);
        sprite->setOpacity(s.opacity);
        sprite->setBlendAdditive(s.additive);
        scene_->addChild(sprite);
    }
    // A clipped one: cut to the rectangle (what of it stays a copy carries the clip).
    auto stencil =
        Sprite::createWithTexture(Texture::create(solidImage(23, 15, {255, 255, 255, 255})));
    auto clip = ClippingNode::create(stencil);
    clip->setPosition(50, 22);
    auto inside = Sprite::createWithTexture(picture);
    inside->setPosition(8, 3);
    clip->addChild(inside);
    scene_->addChild(clip);

    // SDL's frames, then ours from a fresh renderer: the scaled pictures are scaled afresh on
    // the first two frames and kept from the third.
    std::vector<Image> sdl;
    graphics_->setClearColor({90, 160, 220, 255});
    graphics_->setOwnBlits(false);
    for (int n = 0; n < 3; ++n) {
        sdl.push_back(frame());
    }
    graphics_ = Graphics::createHeadless(100, 100);
    ASSERT_NE(graphics_, nullptr);
    graphics_->setClearColor({90, 160, 220, 255});
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE("frame " + std::to_string(n));
        EXPECT_EQ(frame().rgba, sdl[n].rgba);
    }
    EXPECT_GT(graphics_->getLastFrameStats().keptScaledCopies, 0);
}

// A strip of sky (columns alike) stretched across the screen is kept as one pixel a row, and
// draws SDL's frame to the byte.
TEST_F(OwnBlitFrames, KeepAStretchedStripAsOnePixelARow) {
    Image strip(4, 40);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 4; ++x) {
            uint8_t* p = strip.pixel(x, y);
            p[0] = static_cast<uint8_t>(60 + y);
            p[1] = static_cast<uint8_t>(140 + y * 2);
            p[2] = 230;
            p[3] = static_cast<uint8_t>(y < 30 ? 255 : 255 - (y - 30) * 25);  // fades out
        }
    }
    auto sky = Sprite::createWithTexture(Texture::create(strip, "strip"));
    sky->setPosition(50, 50);
    sky->setScaleX(30);  // wider than the screen
    sky->setScaleY(2);
    scene_->addChild(sky);
    std::vector<Image> sdl;
    graphics_->setOwnBlits(false);
    for (int n = 0; n < 3; ++n) {
        sdl.push_back(frame());
    }
    graphics_ = Graphics::createHeadless(100, 100);
    ASSERT_NE(graphics_, nullptr);
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE("frame " + std::to_string(n));
        EXPECT_EQ(frame().rgba, sdl[n].rgba);
    }
    EXPECT_EQ(graphics_->getLastFrameStats().keptScaledCopies, 1);
    EXPECT_EQ(graphics_->getLastFrameStats().keptCopyBytes, 80u * 4);  // 80 rows on screen
}

}  // namespace
}  // namespace engine::testing
