// The software renderer's own triangle filler against SDL's: the same quads drawn by both onto
// the same pixels must leave the same bytes, whatever the turn, size, sub-pixel position,
// colours, blend mode and clip.

#include "engine/platform/gfx/SoftwareTriangles.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace engine::testing {
namespace {

// Width and height differ in both sizes and none is a power of two, so swapped axes or a width
// taken for a pitch would show up as different bytes.
constexpr int kTargetW = 97, kTargetH = 83;
constexpr int kTexW = 41, kTexH = 29;

// One draw, given unchanged to both fillers. The quad has no default, so whoever builds a case
// must set all four corners; the name is used in failure messages only.
struct Case {
    std::string name;
    DrawContext::Vertex quad[4];
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    // The width alone decides: `w > 0` means clipped, and a zero width means the entire target.
    SDL_Rect clip{0, 0, 0, 0};  // empty: none
};

// A mode not listed here turns into Blend while SDL still gets the original one, so a case with a
// further mode needs its own entry first, or the two results would be blended by different rules.
gfx::TriangleBlend toTriangleBlend(SDL_BlendMode mode) {
    switch (mode) {
        case SDL_BLENDMODE_NONE:
            return gfx::TriangleBlend::None;
        case SDL_BLENDMODE_ADD:
            return gfx::TriangleBlend::Add;
        case SDL_BLENDMODE_MOD:
            return gfx::TriangleBlend::Mod;
        case SDL_BLENDMODE_MUL:
            return gfx::TriangleBlend::Mul;
        default:
            return gfx::TriangleBlend::Blend;
    }
}

// SDL's software renderer drawing into a surface, and a texture of mixed alpha (fully clear,
// fully opaque and between) on it.
class SoftwareTrianglesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL's renderer writes straight into this surface's memory, and the filler is handed the
        // same memory as 32-bit words. The format has to stay 4 bytes per pixel for those casts
        // and the `/ 4` on pitches to hold.
        target_ =
            SDL_CreateRGBSurfaceWithFormat(0, kTargetW, kTargetH, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(target_, nullptr);
        renderer_ = SDL_CreateSoftwareRenderer(target_);
        ASSERT_NE(renderer_, nullptr);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, kTexW, kTexH);
        ASSERT_NE(texture_, nullptr);
        // A fixed seed gives the same texture and background for each test and each run, so a
        // failing case can be repeated.
        std::mt19937 random(29);  // 32-bit words
        void* pixels = nullptr;
        int pitch = 0;
        // A failed ASSERT in SetUp makes gtest skip the test body but still call TearDown, which
        // is why the members start out null.
        ASSERT_EQ(SDL_LockTexture(texture_, nullptr, &pixels, &pitch), 0);
        for (int y = 0; y < kTexH; ++y) {
            // The pitch counts bytes, so the row offset is added to a byte pointer before the cast
            // to 32-bit texels.
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pitch);
            for (int x = 0; x < kTexW; ++x) {
                const auto rgb = static_cast<uint32_t>(random() & 0xFFFFFF);
                // One pick in four gives alpha 0, one in four gives 255 and the other two a random
                // value. With colour 0x123456, pick 1 stores 0xFF123456. Braced lists are
                // evaluated left to right, so the random sequence stays the same.
                const uint32_t kinds[4] = {0, 255, static_cast<uint32_t>(random() & 0xFF),
                                           static_cast<uint32_t>(random() & 0xFF)};
                row[x] = (kinds[random() % 4] << 24) | rgb;
            }
        }
        SDL_UnlockTexture(texture_);
        // Packed without row padding, unlike the surface. The alpha byte is random too, so a wrong
        // destination alpha shows up as well.
        background_.resize(static_cast<size_t>(kTargetW) * kTargetH);
        for (uint32_t& p : background_) {
            p = static_cast<uint32_t>(random());
        }
    }
    void TearDown() override {
        // The texture belongs to the renderer and the renderer draws into the surface, so they are
        // released in that order.
        SDL_DestroyTexture(texture_);
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(target_);
    }

    // Must run before each draw: blending depends on what is already there, and both fillers have
    // to start from the same pixels. Rows are copied one by one because the surface's pitch may be
    // larger than 97 * 4 = 388 bytes.
    void putBackground() {
        for (int y = 0; y < kTargetH; ++y) {
            std::memcpy(static_cast<uint8_t*>(target_->pixels) + y * target_->pitch,
                        &background_[static_cast<size_t>(y) * kTargetW], kTargetW * 4);
        }
    }
    // Leaves out any row padding, so pixel (x, y) sits at y * 97 + x, the layout of `background_`,
    // and padding bytes can't cause a difference.
    std::vector<uint32_t> targetPixels() const {
        std::vector<uint32_t> out(static_cast<size_t>(kTargetW) * kTargetH);
        for (int y = 0; y < kTargetH; ++y) {
            std::memcpy(&out[static_cast<size_t>(y) * kTargetW],
                        static_cast<uint8_t*>(target_->pixels) + y * target_->pitch, kTargetW * 4);
        }
        return out;
    }

    std::vector<uint32_t> drawnBySdl(const Case& c) {
        putBackground();
        const bool clipped = c.clip.w > 0;
        // The clip stays set on the renderer between draws, so an unclipped case has to clear it
        // with null or it would inherit the previous case's clip.
        SDL_RenderSetClipRect(renderer_, clipped ? &c.clip : nullptr);
        SDL_SetTextureBlendMode(texture_, c.blend);
        // Two triangles sharing the edge from corner 0 to corner 2. The choice of diagonal matters
        // when the corners have different colours or the quad is no parallelogram, since values
        // are interpolated per triangle.
        const int indices[6] = {0, 1, 2, 2, 3, 0};
        // The cast needs DrawContext::Vertex to have the memory layout of SDL_Vertex: position,
        // four colour bytes, then texture coordinates.
        EXPECT_EQ(SDL_RenderGeometry(renderer_, texture_,
                                     reinterpret_cast<const SDL_Vertex*>(c.quad), 4, indices, 6),
                  0);
        // SDL may queue the geometry; without the flush the surface could be read before the quad
        // is in it.
        SDL_RenderFlush(renderer_);
        return targetPixels();
    }

    // False when the filler leaves the quad to SDL.
    bool drawnByOurs(const Case& c, std::vector<uint32_t>& out) {
        putBackground();
        void* pixels = nullptr;
        int pitch = 0;
        // Locked only to learn the address. The software renderer keeps a texture in ordinary
        // memory, so the pointer leads to the texels SetUp wrote and still does after the unlock.
        EXPECT_EQ(SDL_LockTexture(texture_, nullptr, &pixels, &pitch), 0);
        SDL_UnlockTexture(texture_);
        // Pitches go over in pixels, not bytes: 164 bytes per row would be 41 texels.
        const gfx::TexelBuffer texels{static_cast<const uint32_t*>(pixels), pitch / 4, kTexW,
                                      kTexH};
        const gfx::PixelBuffer onto{static_cast<uint32_t*>(target_->pixels), target_->pitch / 4,
                                    kTargetW, kTargetH};
        // The clip is passed on uncut, so {-5, 30, 200, 9} arrives starting left of the target and
        // ending at 195, past its width of 97.
        const gfx::PixelRect clip = c.clip.w > 0
                                        ? gfx::PixelRect{c.clip.x, c.clip.y, c.clip.w, c.clip.h}
                                        : gfx::PixelRect{0, 0, kTargetW, kTargetH};
        const bool drawn =
            gfx::fillQuadTriangles(c.quad, texels, toTriangleBlend(c.blend), onto, clip);
        // Filled even when the quad was refused, so a test can check that the target was left
        // alone.
        out = targetPixels();
        return drawn;
    }

    // Every case drawn both ways; answers how many differ, naming the first few.
    int compare(const std::vector<Case>& cases) {
        int differing = 0;
        for (const Case& c : cases) {
            EXPECT_FALSE(gfx::sdlDrawsAsRectangle(c.quad)) << c.name;
            const std::vector<uint32_t> expected = drawnBySdl(c);
            std::vector<uint32_t> ours;
            EXPECT_TRUE(drawnByOurs(c, ours)) << c.name;
            if (ours != expected) {
                size_t first = 0;
                // Needs no bound: both vectors have the same size and are known to differ, so the
                // loop ends inside them.
                while (ours[first] == expected[first]) {
                    ++first;
                }
                // The increment sits in the condition so that all differences are counted while
                // only the first five are described.
                if (++differing <= 5) {
                    // Turns the packed index back into a position: 200 gives x = 200 % 97 = 6 and
                    // y = 200 / 97 = 2.
                    ADD_FAILURE() << c.name << ": first differing pixel (" << first % kTargetW
                                  << ", " << first / kTargetW << "): " << std::hex << ours[first]
                                  << " instead of " << expected[first];
                }
            }
        }
        return differing;
    }

    SDL_Surface* target_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::vector<uint32_t> background_;
};

// A w x h picture turned by `degrees` about (cx, cy), mirrored when asked, showing texture
// coordinates u0..u1, v0..v1; corners bottom-left, bottom-right, top-right, top-left.
Case turnedQuad(float cx, float cy, float w, float h, float degrees, bool mirrored,
                const Color4B (&colors)[4], float u0 = 0, float v0 = 0, float u1 = 1,
                float v1 = 1) {
    Case c;
    // With y pointing down, positive degrees turn clockwise on screen. A 20 x 10 quad at (40, 40)
    // turned by 90 moves corner 0 from (30, 45) to (35, 30), up to rounding.
    const float a = degrees * static_cast<float>(M_PI) / 180;
    const float ca = std::cos(a), sa = std::sin(a);
    const float xs[4] = {-w / 2, w / 2, w / 2, -w / 2};
    const float ys[4] = {h / 2, h / 2, -h / 2, -h / 2};
    const float us[4] = {u0, u1, u1, u0};
    const float vs[4] = {v1, v1, v0, v0};
    for (int i = 0; i < 4; ++i) {
        // Mirroring flips x before the turn while the texture coordinates stay with their corners.
        // This also reverses the winding, so both directions get filled.
        const float x = mirrored ? -xs[i] : xs[i];
        c.quad[i] = {cx + x * ca - ys[i] * sa,
                     cy + x * sa + ys[i] * ca,
                     colors[i].r,
                     colors[i].g,
                     colors[i].b,
                     colors[i].a,
                     us[i],
                     vs[i]};
    }
    return c;
}

TEST_F(SoftwareTrianglesTest, TurnedPicturesMatchSdlAtEveryAngleSizeAndSubPixelPosition) {
    const Color4B white[4] = {
        {255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}};
    // Includes angles just off upright, whose edges are long and shallow, and right angles, where
    // rounding decides whether the quad ends up exactly upright.
    const float angles[] = {0.4f, 7, 30, 45, 89.7f, 90, 133, 180, 211, 270, 333};
    // From a quad covering a few pixels to one larger than the 97 x 83 target.
    const float sizes[][2] = {{1.5f, 2}, {5, 3}, {17, 9}, {40, 40}, {71, 30}, {150, 120}};
    const float offsets[] = {0, 0.25f, 0.5f, 0.75f, 0.33f};
    std::vector<Case> cases;
    for (const float angle : angles) {
        for (const auto& size : sizes) {
            for (const float offset : offsets) {
                for (const bool mirrored : {false, true}) {
                    // Offset 0.5 puts the centre at (48.5, 40.75), so x and y get different
                    // fractions. The texture range starts inside a texel: 0.1 * 41 = 4.1.
                    Case c = turnedQuad(48 + offset, 41 - offset * 0.5f, size[0], size[1], angle,
                                        mirrored, white, 0.1f, 0.05f, 0.93f, 0.88f);
                    c.name = "angle " + std::to_string(angle) + " size " + std::to_string(size[0]) +
                             "x" + std::to_string(size[1]) + " offset " + std::to_string(offset) +
                             (mirrored ? " mirrored" : "");
                    if (!gfx::sdlDrawsAsRectangle(c.quad)) {
                        cases.push_back(c);
                    }
                }
            }
        }
    }
    // 11 angles * 6 sizes * 5 offsets * 2 = 660 quads are built; this fails if the filter drops
    // 160 or more, which would leave the comparison with too little to prove.
    EXPECT_GT(cases.size(), 500u);
    EXPECT_EQ(compare(cases), 0);
}

TEST_F(SoftwareTrianglesTest, TintsCornerColoursAndBlendModesMatchSdl) {
    const Color4B tints[][4] = {
        {{255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}},
        {{200, 100, 50, 255}, {200, 100, 50, 255}, {200, 100, 50, 255}, {200, 100, 50, 255}},
        {{255, 255, 255, 128}, {255, 255, 255, 128}, {255, 255, 255, 128}, {255, 255, 255, 128}},
        {{10, 20, 30, 40}, {10, 20, 30, 40}, {10, 20, 30, 40}, {10, 20, 30, 40}},
        {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}},  // corners
        {{255, 255, 255, 0}, {255, 255, 255, 255}, {255, 255, 255, 90}, {255, 255, 255, 255}},
        {{13, 250, 77, 3}, {240, 9, 128, 200}, {66, 66, 255, 17}, {255, 1, 2, 254}},
    };
    const SDL_BlendMode blends[] = {SDL_BLENDMODE_NONE, SDL_BLENDMODE_BLEND, SDL_BLENDMODE_ADD,
                                    SDL_BLENDMODE_MOD, SDL_BLENDMODE_MUL};
    const float angles[] = {0, 12, 90, 161, 250};
    std::vector<Case> cases;
    for (const auto& tint : tints) {
        for (const SDL_BlendMode blend : blends) {
            for (const float angle : angles) {
                // The bottom corners have v = 1, exactly on the texture's far edge. That is
                // accepted as long as other corners lie inside it.
                Case c = turnedQuad(50.4f, 39.7f, 61, 37, angle, false, tint, 0, 0.3f, 0.7f, 1);
                c.blend = blend;
                // `tint` refers to the array element itself, so subtracting the array's start
                // gives its index; a copy would break this.
                c.name = "tint " + std::to_string(&tint - tints) + " blend " +
                         std::to_string(blend) + " angle " + std::to_string(angle);
                if (!gfx::sdlDrawsAsRectangle(c.quad)) {
                    cases.push_back(c);
                }
            }
        }
    }
    // 7 tints * 5 modes * 5 angles = 175 quads before the filter.
    EXPECT_GT(cases.size(), 120u);
    EXPECT_EQ(compare(cases), 0);
}

// Quads of any shape (not parallelograms, some folded over themselves), some reaching past the
// target's edges, inside clips or not.
TEST_F(SoftwareTrianglesTest, AnyQuadReachingPastTheEdgesOrClippedMatchesSdl) {
    std::mt19937 random(32);
    std::uniform_real_distribution<float> position(-30, 125), unit(0, 1);
    const SDL_Rect clips[] = {{0, 0, 0, 0}, {10, 7, 50, 40}, {-5, 30, 200, 9}, {60, 60, 1, 1}};
    const SDL_BlendMode blends[] = {SDL_BLENDMODE_BLEND, SDL_BLENDMODE_ADD, SDL_BLENDMODE_NONE};
    std::vector<Case> cases;
    for (int n = 0; n < 400; ++n) {
        Case c;
        for (DrawContext::Vertex& v : c.quad) {
            // For n divisible by 3 all channels are 255 and no random number is used up; otherwise
            // each corner gets its own colour and alpha.
            const auto channel = [&] {
                return static_cast<uint8_t>(n % 3 == 0 ? 255 : random() % 256);
            };
            v = {position(random), position(random), channel(),    channel(),
                 channel(),        channel(),        unit(random), unit(random)};
        }
        // Cycles of 4 and 3 pair up all 12 clip and mode combinations: n = 14 takes clip 2 and
        // mode 2. The mode shares its cycle with the colours, so BLEND gets the white quads and
        // the other two the coloured ones.
        c.clip = clips[n % 4];
        c.blend = blends[n % 3];
        c.name = "random quad " + std::to_string(n);
        if (!gfx::sdlDrawsAsRectangle(c.quad)) {
            cases.push_back(c);
        }
    }
    EXPECT_EQ(compare(cases), 0);
}

TEST_F(SoftwareTrianglesTest, SdlsOwnRectanglesAreKnown) {
    // Corners bottom-left, bottom-right, top-right, top-left of a 20 x 10 rectangle (y down),
    // one colour unless `red` paints the first.
    const auto quad = [](const int(&order)[4], bool red = false) {
        const float xs[4] = {30, 50, 50, 30}, ys[4] = {45, 45, 35, 35};
        Case c;
        for (int i = 0; i < 4; ++i) {
            const uint8_t g = red && i == 0 ? 0 : 255;
            c.quad[i] = {xs[order[i]],           ys[order[i]],     255, g, g, 255,
                         i % 3 == 0 ? 0.f : 1.f, i < 2 ? 1.f : 0.f};
        }
        return c;
    };
    // The shared edge (corner 0 to corner 2) falling from top-left to bottom-right: SDL copies.
    EXPECT_TRUE(gfx::sdlDrawsAsRectangle(quad({3, 0, 1, 2}).quad));
    // The same diagonal walked the other way, from bottom-right in slot 0 to top-left in slot 2.
    EXPECT_TRUE(gfx::sdlDrawsAsRectangle(quad({1, 2, 3, 0}).quad));
    // Rising, a colour per corner, or not upright: triangles.
    EXPECT_FALSE(gfx::sdlDrawsAsRectangle(quad({0, 1, 2, 3}).quad));
    // Same positions as the first accepted quad, so the colour of one corner alone makes the
    // difference.
    EXPECT_FALSE(gfx::sdlDrawsAsRectangle(quad({3, 0, 1, 2}, true).quad));
    Case turned = quad({3, 0, 1, 2});
    // Slot 1 holds the bottom-left corner, so the left side now runs from x = 30 to 30.5 and is no
    // longer vertical.
    turned.quad[1].x += 0.5f;
    EXPECT_FALSE(gfx::sdlDrawsAsRectangle(turned.quad));
}

TEST_F(SoftwareTrianglesTest, QuadsSdlWouldMisreadAreLeftToIt) {
    const Color4B white[4] = {
        {255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}};
    std::vector<uint32_t> out;
    // Texture coordinates past the texture.
    Case past = turnedQuad(40, 40, 20, 10, 30, false, white, 0, 0, 1.5f, 1);
    EXPECT_FALSE(drawnByOurs(past, out));
    // Every corner on the texture's far edge: SDL would read a texel past it.
    Case edge = turnedQuad(40, 40, 20, 10, 30, false, white, 1, 0, 1, 1);
    EXPECT_FALSE(drawnByOurs(edge, out));
    // So far out that SDL's 32-bit arithmetic would overflow.
    Case far = turnedQuad(40, 40, 60000, 60000, 30, false, white);
    EXPECT_FALSE(drawnByOurs(far, out));
    // The background was put back just before the call, so equality shows the filler refused
    // before writing any pixel. SDL can then draw the quad without blending over a half-finished
    // one.
    EXPECT_EQ(out, background_) << "nothing drawn";
}

}  // namespace
}  // namespace engine::testing
