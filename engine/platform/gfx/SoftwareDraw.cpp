/*
 * Lays kept ARGB pictures onto a target with the exact rounding of either SDL's triangle filler
 * (blendOnto) or its surface blit (blitOnto), and works out how upright quads lie on the screen.
 * Both entry points choose an arithmetic and go through layOnto, which clips the picture's alpha
 * runs to the part asked for, skips clear ones, copies opaque ones where that changes nothing, and
 * hands the rest to laySpan. That does four pixels at a time with SSE2 and the remainder singly,
 * so the vector and scalar versions of each formula must agree to the bit. The runs must come from
 * findRuns on the same picture.
 */
#include "engine/platform/gfx/SoftwareDraw.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::gfx {

// Each axis has one component near zero, so comparing sizes tells which screen axis it follows.
// With x along (0, 10) and y along (-20, 0), the axes are swapped, reverseX is set from yx = -20
// and reverseY stays false: code 6.
Orientation orientationOf(float xx, float xy, float yx, float yy) {
    Orientation o;
    o.swapped = std::fabs(xx) < std::fabs(xy);
    if (o.swapped) {
        o.reverseX = yx < 0;  // the texture's y axis runs along the screen's x
        o.reverseY = xy < 0;
    } else {
        o.reverseX = xx < 0;
        o.reverseY = yy < 0;
    }
    return o;
}

// Takes the extremes of all four cut corners, so neither their order nor a mirrored quad matters.
// Corners at x = -0.5 and 9.5 cut to 0 and 9: nine pixels wide, not ten.
PixelRect filledPixels(const DrawContext::Vertex* quad) {
    int x0 = static_cast<int>(quad[0].x), y0 = static_cast<int>(quad[0].y);
    int x1 = x0, y1 = y0;
    for (int i = 1; i < 4; ++i) {
        const int x = static_cast<int>(quad[i].x), y = static_cast<int>(quad[i].y);
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool sdlCopiesQuad(const DrawContext::Vertex* quad) {
    for (int i = 1; i < 4; ++i) {
        if (quad[i].r != quad[0].r || quad[i].g != quad[0].g || quad[i].b != quad[0].b ||
            quad[i].a != quad[0].a) {
            return false;
        }
    }
    const DrawContext::Vertex& a = quad[0];
    const DrawContext::Vertex& c = quad[2];
    // With y down, the shared edge from corner 0 to corner 2 must fall to the right, walked either
    // way: (0, 0) to (10, 5) passes, (0, 5) to (10, 0) does not.
    const bool falling = (a.x <= c.x && a.y <= c.y) || (a.x >= c.x && a.y >= c.y);
    if (!falling) {
        return false;
    }
    const DrawContext::Vertex& topLeft = a.x <= c.x ? a : c;
    const DrawContext::Vertex& bottomRight = a.x <= c.x ? c : a;
    // The comparison is exact on the uncut floats: a corner off by a fraction of a pixel already
    // makes the quad one that SDL fills as triangles.
    const auto corner = [&](const DrawContext::Vertex& p) {
        return (p.x == topLeft.x && p.y == bottomRight.y) ||
               (p.y == topLeft.y && p.x == bottomRight.x);
    };
    return corner(quad[1]) && corner(quad[3]);
}

namespace {

constexpr int kLeastRun = 8;  // clear or opaque runs shorter than this are laid on as mixed

// x / 255 cut, for x in [0, 255 * 255].
inline uint32_t div255(uint32_t x) {
    // Exact without a division: 254 gives 255 >> 8 = 0, 255 gives 256 >> 8 = 1, and 65025 gives
    // 65280 >> 8 = 255. The largest sum still fits 16 bits, which div255x8 relies on.
    return (x + 1 + (x >> 8)) >> 8;
}

// The filler's arithmetic for one pixel (see blendOnto).
inline uint32_t fillerPixel(uint32_t s, uint32_t d, Color4B tint, bool additive) {
    const uint32_t a = div255((s >> 24) * tint.a);
    const uint32_t rest = 255 - a;
    const auto channel = [&](int shift, uint8_t times) {
        // Cut twice, after the tint and after the alpha; a single division of the whole product
        // could come out a level higher.
        const uint32_t c = div255(div255(((s >> shift) & 0xFF) * times) * a);
        const uint32_t under = (d >> shift) & 0xFF;
        // Only the added form needs the clamp: otherwise c is at most a and the part beneath at
        // most 255 - a, so the sum stays within 255 and cannot spill into the next channel.
        return (additive ? std::min(255u, c + under) : c + div255(rest * under)) << shift;
    };
    const uint32_t alpha = additive ? (d & 0xFF000000) : (a + div255(rest * (d >> 24))) << 24;
    return alpha | channel(16, tint.r) | channel(8, tint.g) | channel(0, tint.b);
}

// The blitter's plain alpha blending for one pixel (see blitOnto).
inline uint32_t blitPixel(uint32_t s, uint32_t d) {
    const uint32_t a = s >> 24;
    // The clear and opaque cases must stay apart from the formula, since shifting by 8 divides by
    // 256: a channel of 255 at full weight would come out as 254.
    if (a == 0) {
        return d;
    }
    if (a == 255) {
        return s;
    }
    const uint32_t rest = 255 - a;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t c = shift == 24 ? 255 : (s >> shift) & 0xFF;
        // White at alpha 128 over white gives (255 * 128 >> 8) + (255 * 127 >> 8) = 127 + 126 =
        // 253, where the filler gives 128 + 127 = 255.
        out |= (((c * a) >> 8) + ((((d >> shift) & 0xFF) * rest) >> 8)) << shift;
    }
    return out;
}

#if defined(__SSE2__)
inline __m128i div255x8(__m128i x) {
    const __m128i one = _mm_set1_epi16(1);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
}

// Each pixel's alpha in all four of its 16-bit lanes (two pixels a register).
inline __m128i alphaLanes(__m128i px) {
    // Once widened, a pixel's lanes run blue, green, red, alpha from the lowest; 0xFF picks lane 3
    // four times.
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px, 0xFF), 0xFF);
}

// Two pixels (16 bits a channel) by the filler's arithmetic.
inline __m128i fillerHalf(__m128i s, __m128i d, __m128i tint, __m128i alphaLane, bool additive) {
    const __m128i full = _mm_set1_epi16(255);
    // The low 16 bits of the product are all of it, as 255 * 255 is 65025.
    s = div255x8(_mm_mullo_epi16(s, tint));  // tinted and faded
    const __m128i a = alphaLanes(s);
    // The alpha lane is weighted by 255, which div255x8 turns back into the alpha itself;
    // weighting it by a would square it.
    const __m128i weight = _mm_or_si128(_mm_andnot_si128(alphaLane, a),
                                        _mm_and_si128(alphaLane, full));  // the alpha keeps
    const __m128i c = div255x8(_mm_mullo_epi16(s, weight));
    if (additive) {
        return c;  // added to what is there after packing
    }
    return _mm_add_epi16(c, div255x8(_mm_mullo_epi16(d, _mm_sub_epi16(full, a))));
}

// Four pixels by the filler's arithmetic.
inline __m128i filler4(__m128i s, __m128i d, __m128i tint, bool additive) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaLane = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const __m128i lo = fillerHalf(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), tint,
                                  alphaLane, additive);
    const __m128i hi = fillerHalf(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), tint,
                                  alphaLane, additive);
    const __m128i out = _mm_packus_epi16(lo, hi);
    if (!additive) {
        return out;
    }
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    // The byte addition saturates at 255 like the scalar min, and the target's own alpha is then
    // put back over the summed one.
    return _mm_or_si128(_mm_andnot_si128(alpha, _mm_adds_epu8(out, d)), _mm_and_si128(alpha, d));
}

// Four pixels by the blitter's plain alpha blending.
inline __m128i blit4(__m128i s, __m128i d) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    // Only the values being blended get this alpha; the weights below still come from the
    // untouched `s`.
    const __m128i s255 = _mm_or_si128(s, alpha);  // the alpha blends as a channel of 255
    const auto half = [&](__m128i sh, __m128i dh, __m128i a) {
        return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(sh, a), 8),
                             _mm_srli_epi16(_mm_mullo_epi16(dh, _mm_sub_epi16(full, a)), 8));
    };
    const __m128i slo = _mm_unpacklo_epi8(s, zero), shi = _mm_unpackhi_epi8(s, zero);
    const __m128i lo =
        half(_mm_unpacklo_epi8(s255, zero), _mm_unpacklo_epi8(d, zero), alphaLanes(slo));
    const __m128i hi =
        half(_mm_unpackhi_epi8(s255, zero), _mm_unpackhi_epi8(d, zero), alphaLanes(shi));
    const __m128i blended = _mm_packus_epi16(lo, hi);
    const __m128i a = _mm_srli_epi32(s, 24);
    const __m128i clear = _mm_cmpeq_epi32(a, zero);
    const __m128i opaque = _mm_cmpeq_epi32(a, _mm_set1_epi32(255));
    // The formula runs on all four pixels, then the masks swap in the target where the texel is
    // clear and the texel where it is opaque, as blitPixel's early returns do.
    return _mm_or_si128(_mm_or_si128(_mm_and_si128(clear, d), _mm_and_si128(opaque, s)),
                        _mm_andnot_si128(_mm_or_si128(clear, opaque), blended));
}
#endif

enum class Arithmetic { Filler, FillerAdditive, Blit };

// Neither tinted, faded nor added: laid on with plain alpha blending.
bool isPlain(Color4B tint, bool additive) {
    return !additive && tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
}

// The arithmetic SDL's blit uses for a picture laid on with `tint`.
Arithmetic blitArithmetic(Color4B tint, bool additive) {
    return isPlain(tint, additive) ? Arithmetic::Blit
           : additive              ? Arithmetic::FillerAdditive
                                   : Arithmetic::Filler;
}

// Lays pixels [0, n) of `from` onto `to`.
void laySpan(const uint32_t* from, uint32_t* to, int n, Arithmetic how, Color4B tint) {
    int x = 0;
#if defined(__SSE2__)
    // The highest lane comes first here, so alpha, red, green, blue matches the order of the
    // widened pixels.
    const __m128i tint16 =
        _mm_set_epi16(tint.a, tint.r, tint.g, tint.b, tint.a, tint.r, tint.g, tint.b);
    for (; x + 4 <= n; x += 4) {
        // Unaligned loads, because a span may start at any pixel of a row.
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + x));
        const __m128i out = how == Arithmetic::Blit
                                ? blit4(s, d)
                                : filler4(s, d, tint16, how == Arithmetic::FillerAdditive);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x), out);
    }
#endif
    for (; x < n; ++x) {
        to[x] = how == Arithmetic::Blit
                    ? blitPixel(from[x], to[x])
                    : fillerPixel(from[x], to[x], tint, how == Arithmetic::FillerAdditive);
    }
}

// `opaqueIsCopy`: an opaque pixel comes out as it is.
void layOnto(const uint32_t* picture, int pitch, PixelRect at, PixelRect part, Color4B tint,
             Arithmetic how, bool opaqueIsCopy, const AlphaRuns& runs, uint32_t* target,
             int targetPitch) {
    for (int y = part.y; y < part.y + part.h; ++y) {
        const int row = y - at.y;
        // Shifted back by at.x so that one target x indexes both rows.
        const uint32_t* from = picture + static_cast<long>(row) * pitch - at.x;  // by target x
        uint32_t* to = target + static_cast<long>(y) * targetPitch;
        const int left = part.x, right = part.x + part.w;
        if (runs.empty()) {
            laySpan(from + left, to + left, right - left, how, tint);
            continue;
        }
        // Runs store only their ends, counted from the picture's left edge, so the walk starts
        // there even when `part` starts further right. With at.x = 10, run ends 4 and 9 and a part
        // of [12, 17), the pieces laid are [12, 14) and [14, 17).
        int start = at.x;
        for (uint32_t r = runs.rowStart[row]; r < runs.rowStart[row + 1] && start < right; ++r) {
            const AlphaRuns::Run run = runs.runs[r];
            const int end = at.x + run.end;
            const int x0 = std::max(start, left), x1 = std::min(end, right);
            // Must move on before the skip below, or the run after a skipped one would start too
            // far left.
            start = end;
            if (x1 <= x0 || run.kind == AlphaRuns::Clear) {
                continue;
            }
            // Tinted, faded or added, an opaque pixel does not come out as it is and still needs
            // the arithmetic.
            if (run.kind == AlphaRuns::Opaque && opaqueIsCopy) {
                std::memcpy(to + x0, from + x0, static_cast<size_t>(x1 - x0) * 4);
            } else {
                laySpan(from + x0, to + x0, x1 - x0, how, tint);
            }
        }
    }
}

}  // namespace

AlphaRuns findRuns(const uint32_t* pixels, int w, int h, int pitch) {
    AlphaRuns out;
    // A run's end is held in 16 bits. Without runs, layOnto puts each row through the arithmetic
    // whole: slower, but the same pixels.
    if (w > 65535) {
        return out;
    }
    out.rowStart.reserve(static_cast<size_t>(h) + 1);
    const auto kindOf = [](uint32_t p) {
        const uint32_t a = p >> 24;
        return a == 0 ? AlphaRuns::Clear : a == 255 ? AlphaRuns::Opaque : AlphaRuns::Mixed;
    };
    for (int y = 0; y < h; ++y) {
        out.rowStart.push_back(static_cast<uint32_t>(out.runs.size()));
        const uint32_t* row = pixels + static_cast<long>(y) * pitch;
        const auto add = [&](int end, AlphaRuns::Kind kind) {
            // Joins only runs of the same row; the size check keeps a row's first run from
            // extending the last run of the row above.
            if (out.runs.size() > static_cast<size_t>(out.rowStart.back()) &&
                out.runs.back().kind == kind) {
                out.runs.back().end = static_cast<uint16_t>(end);
            } else {
                out.runs.push_back({static_cast<uint16_t>(end), kind});
            }
        };
        for (int x = 0; x < w;) {
            const AlphaRuns::Kind kind = kindOf(row[x]);
            int end = x + 1;
            while (end < w && kindOf(row[end]) == kind) {
                ++end;
            }
            // Calling a run mixed costs speed, not correctness, and short neighbours merge: 3
            // clear, 2 mixed and 20 opaque pixels become a mixed run ending at 5 and an opaque one
            // ending at 25.
            add(end, end - x < kLeastRun ? AlphaRuns::Mixed : kind);
            x = end;
        }
    }
    // The closing entry lets layOnto read rowStart[row + 1] for the last row too.
    out.rowStart.push_back(static_cast<uint32_t>(out.runs.size()));
    return out;
}

void blendOnto(const uint32_t* picture, int pitch, PixelRect at, PixelRect part, Color4B tint,
               bool additive, const AlphaRuns& runs, uint32_t* target, int targetPitch) {
    // Untinted and not added, the filler's formula returns an opaque texel unchanged, so copying
    // it is exact here as well.
    layOnto(picture, pitch, at, part, tint,
            additive ? Arithmetic::FillerAdditive : Arithmetic::Filler, isPlain(tint, additive),
            runs, target, targetPitch);
}

void blitOnto(const uint32_t* picture, int pitch, PixelRect at, PixelRect part, Color4B tint,
              bool additive, const AlphaRuns& runs, uint32_t* target, int targetPitch) {
    const Arithmetic how = blitArithmetic(tint, additive);
    layOnto(picture, pitch, at, part, tint, how, how == Arithmetic::Blit, runs, target,
            targetPitch);
}

bool rowsOfOneColour(const uint32_t* pixels, int w, int h) {
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = pixels + static_cast<long>(y) * w;
        // Compares whole pixels, alpha included, within a row only; different rows may differ. The
        // rows must be packed, as `w` is also the step between them.
        if (std::find_if(row, row + w, [&](uint32_t p) { return p != row[0]; }) != row + w) {
            return false;
        }
    }
    return true;
}

void blitRowsOnto(const uint32_t* rows, PixelRect at, PixelRect part, Color4B tint, bool additive,
                  uint32_t* target, int targetPitch) {
    const Arithmetic how = blitArithmetic(tint, additive);
    const bool plain = how == Arithmetic::Blit;
    constexpr int kChunk = 64;
    uint32_t same[kChunk];
    for (int y = part.y; y < part.y + part.h; ++y) {
        // Only at.y matters: every column of a row is alike, so the picture's x plays no part.
        const uint32_t p = rows[y - at.y];
        uint32_t* to = target + static_cast<long>(y) * targetPitch + part.x;
        if ((p >> 24) == 0) {
            continue;  // clear: changes nothing
        }
        if (plain && (p >> 24) == 255) {
            std::fill(to, to + part.w, p);
            continue;
        }
        // One short strip of the colour is laid repeatedly, so no buffer of the part's width is
        // needed: a width of 150 goes as 64, 64 and 22.
        std::fill(same, same + kChunk, p);
        for (int x = 0; x < part.w; x += kChunk) {
            laySpan(same, to + x, std::min(kChunk, part.w - x), how, tint);
        }
    }
}

}  // namespace engine::gfx
