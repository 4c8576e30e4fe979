#include "engine/platform/gfx/SoftwareTriangles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::gfx {

namespace {

// A point in SDL's fixed point: half pixels for positions, whole texels for the texture.
struct Point {
    int64_t x = 0, y = 0;
};

// (b - a) x (c - a)
int64_t cross(Point a, Point b, Point c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// The top-left rule: pixels on an edge that is not a top or a left one are not the triangle's.
bool isTopLeft(Point a, Point b, bool clockwise) {
    if (clockwise) {
        return (a.y == b.y && a.x < b.x) || b.y < a.y;
    }
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

int64_t floorDiv(int64_t n, int64_t d) {  // d > 0
    const int64_t q = n / d;
    return (n % d != 0 && n < 0) ? q - 1 : q;
}

int64_t ceilDiv(int64_t n, int64_t d) {  // d > 0
    return -floorDiv(-n, d);
}

bool fitsInt(int64_t v) {
    return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

// The pixels two rectangles share, as SDL works it out (an empty one, when either is empty).
PixelRect intersect(PixelRect a, PixelRect b) {
    if (a.w <= 0 || a.h <= 0 || b.w <= 0 || b.h <= 0) {
        return {a.x, a.y, 0, 0};
    }
    const int x = std::max(a.x, b.x), y = std::max(a.y, b.y);
    return {x, y, std::min(a.x + a.w, b.x + b.w) - x, std::min(a.y + a.h, b.y + b.h) - y};
}

// A quotient n / d (n >= 0, d > 0) stepped along a row by a fixed change of n, exactly.
struct Stepped {
    int64_t q = 0, r = 0, dq = 0, dr = 0, d = 1;
    void start(int64_t n, int64_t step, int64_t divisor) {
        d = divisor;
        q = n / d;
        r = n % d;
        dq = floorDiv(step, d);
        dr = step - dq * d;
    }
    void next() {
        q += dq;
        r += dr;
        if (r >= d) {
            r -= d;
            ++q;
        }
    }
};

// One triangle set up as SDL sets it up: its box of pixels, its edge functions at the box's
// first pixel centre and their steps, the texel corners and the colours.
struct Triangle {
    PixelRect box;
    int64_t area = 0;
    int64_t w[3] = {}, stepX[3] = {}, stepY[3] = {}, least[3] = {};
    Point s[3];
    Color4B c[3];
    bool uniform = true;
};

bool sameColor(Color4B a, Color4B b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// False when SDL's own arithmetic would overflow, or its texels lie outside the texture.
// `empty` says the triangle fills nothing.
bool setUp(const Point d[3], Point s[3], const Color4B c[3], const TexelBuffer& texels,
           PixelRect bounds, Triangle& t, bool& empty) {
    empty = false;
    const int64_t signedArea = cross(d[0], d[1], d[2]);
    if (!fitsInt(signedArea)) {
        return false;
    }
    if (signedArea == 0) {
        empty = true;
        return true;
    }
    const int64_t minX = std::min({d[0].x, d[1].x, d[2].x});
    const int64_t maxX = std::max({d[0].x, d[1].x, d[2].x});
    const int64_t minY = std::min({d[0].y, d[1].y, d[2].y});
    const int64_t maxY = std::max({d[0].y, d[1].y, d[2].y});
    t.box = intersect({static_cast<int>(minX >> 1), static_cast<int>(minY >> 1),
                       static_cast<int>((maxX - minX) >> 1), static_cast<int>((maxY - minY) >> 1)},
                      bounds);
    // The filler reaches its texture's far corner at the largest coordinates, not past them.
    const int64_t sMinX = std::min({s[0].x, s[1].x, s[2].x});
    const int64_t sMaxX = std::max({s[0].x, s[1].x, s[2].x});
    const int64_t sMinY = std::min({s[0].y, s[1].y, s[2].y});
    const int64_t sMaxY = std::max({s[0].y, s[1].y, s[2].y});
    for (int i = 0; i < 3; ++i) {
        if (sMaxX > sMinX && s[i].x == sMaxX) {
            --s[i].x;
        }
        if (sMaxY > sMinY && s[i].y == sMaxY) {
            --s[i].y;
        }
        t.s[i] = s[i];
        t.c[i] = c[i];
    }
    for (int i = 0; i < 3; ++i) {
        if (s[i].x < 0 || s[i].y < 0 || s[i].x >= texels.w || s[i].y >= texels.h) {
            return false;
        }
    }
    if (t.box.w <= 0 || t.box.h <= 0) {
        empty = true;
        return true;
    }
    const bool clockwise = signedArea > 0;
    t.area = clockwise ? signedArea : -signedArea;
    const int64_t sign = clockwise ? 1 : -1;
    const Point centre{(static_cast<int64_t>(t.box.x) << 1) + 1,
                       (static_cast<int64_t>(t.box.y) << 1) + 1};
    for (int i = 0; i < 3; ++i) {
        const Point& a = d[(i + 1) % 3];
        const Point& b = d[(i + 2) % 3];
        t.stepX[i] = sign * ((a.y - b.y) << 1);
        t.stepY[i] = sign * ((b.x - a.x) << 1);
        t.w[i] = sign * cross(a, b, centre);
        t.least[i] = isTopLeft(a, b, clockwise) ? 0 : 1;
        // SDL keeps these in 32 bits: every value it reaches over the box must fit.
        const int64_t far = t.w[i] + (t.box.w - 1) * t.stepX[i] + (t.box.h - 1) * t.stepY[i];
        if (!fitsInt(t.w[i]) || !fitsInt(far) || !fitsInt(t.w[i] + (t.box.w - 1) * t.stepX[i]) ||
            !fitsInt(t.w[i] + (t.box.h - 1) * t.stepY[i])) {
            return false;
        }
    }
    if (!fitsInt(s[2].x * t.area) || !fitsInt(s[2].y * t.area)) {
        return false;
    }
    t.uniform = sameColor(c[0], c[1]) && sameColor(c[1], c[2]);
    return true;
}

uint32_t div255(uint32_t v) {
    return v / 255;
}

// What SDL's slow textured filler makes of texel `s` over pixel `d`, modulated by `m`.
template <TriangleBlend B, bool kModColor, bool kModAlpha>
uint32_t blendPixel(uint32_t s, uint32_t d, Color4B m) {
    uint32_t sr = (s >> 16) & 0xFF, sg = (s >> 8) & 0xFF, sb = s & 0xFF, sa = s >> 24;
    uint32_t dr = (d >> 16) & 0xFF, dg = (d >> 8) & 0xFF, db = d & 0xFF, da = d >> 24;
    if (kModColor) {
        sr = div255(sr * m.r);
        sg = div255(sg * m.g);
        sb = div255(sb * m.b);
    }
    if (kModAlpha) {
        sa = div255(sa * m.a);
    }
    if ((B == TriangleBlend::Blend || B == TriangleBlend::Add) && sa < 255) {
        sr = div255(sr * sa);
        sg = div255(sg * sa);
        sb = div255(sb * sa);
    }
    switch (B) {
        case TriangleBlend::None:
            dr = sr, dg = sg, db = sb, da = sa;
            break;
        case TriangleBlend::Blend:
            dr = sr + div255((255 - sa) * dr);
            dg = sg + div255((255 - sa) * dg);
            db = sb + div255((255 - sa) * db);
            da = sa + div255((255 - sa) * da);
            break;
        case TriangleBlend::Add:
            dr = std::min(255u, sr + dr);
            dg = std::min(255u, sg + dg);
            db = std::min(255u, sb + db);
            break;
        case TriangleBlend::Mod:
            dr = div255(sr * dr);
            dg = div255(sg * dg);
            db = div255(sb * db);
            break;
        case TriangleBlend::Mul:
            dr = std::min(255u, div255(sr * dr + dr * (255 - sa)));
            dg = std::min(255u, div255(sg * dg + dg * (255 - sa)));
            db = std::min(255u, div255(sb * db + db * (255 - sa)));
            da = std::min(255u, div255(sa * da + da * (255 - sa)));
            break;
    }
    return (da << 24) | (dr << 16) | (dg << 8) | db;
}

// The common case on its own: one colour, white and opaque, blended.
uint32_t blendPlain(uint32_t s, uint32_t d) {
    const uint32_t sa = s >> 24;
    if (sa == 255) {
        return s;
    }
    if (sa == 0) {
        return d;
    }
    return blendPixel<TriangleBlend::Blend, false, false>(s, d, {});
}

#if defined(__SSE2__)
// blendPlain on four pixels at once: each channel's quotients by 255 worked out exactly in 16
// bits ((x + 1 + (x >> 8)) >> 8 is x / 255 for every x up to 255 * 255). An opaque texel comes
// out as it is and a clear one leaves the pixel as it was, so no case needs its own branch.
__m128i blendPlain4(__m128i s, __m128i d) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i one = _mm_set1_epi16(1);
    const __m128i full = _mm_set1_epi16(255);
    const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const auto div255 = [&](__m128i x) {
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
    };
    const auto half = [&](__m128i s16, __m128i d16) {
        // Each pixel's alpha in all four of its lanes.
        __m128i a = _mm_shufflelo_epi16(s16, _MM_SHUFFLE(3, 3, 3, 3));
        a = _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
        // The colours weighted by alpha, the alpha lane by 255 (itself).
        const __m128i weight = _mm_or_si128(_mm_andnot_si128(alphaLane, a), alphaLane);
        const __m128i weighted = div255(_mm_mullo_epi16(s16, weight));
        const __m128i under = div255(_mm_mullo_epi16(_mm_sub_epi16(full, a), d16));
        return _mm_add_epi16(weighted, under);
    };
    const __m128i low = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
    const __m128i high = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
    return _mm_packus_epi16(low, high);
}
#endif

// Fills one triangle set up by setUp. `kPlainCopy`: SDL's fast filler (texels copied as they
// are); otherwise its slow one, with blend mode B and the modulation flags it would set.
template <TriangleBlend B, bool kModColor, bool kModAlpha, bool kPlainCopy>
void fill(const Triangle& t, const TexelBuffer& texels, const PixelBuffer& target) {
    const int64_t s2s0x = t.s[0].x - t.s[2].x, s2s1x = t.s[1].x - t.s[2].x;
    const int64_t s2s0y = t.s[0].y - t.s[2].y, s2s1y = t.s[1].y - t.s[2].y;
    const int64_t baseX = t.s[2].x * t.area, baseY = t.s[2].y * t.area;
    const bool plainBlend = B == TriangleBlend::Blend && !kModColor && !kModAlpha;
    const bool interpolate = (kModColor || kModAlpha) && !t.uniform;
    for (int y = 0; y < t.box.h; ++y) {
        int64_t w[3];
        int64_t lo = 0, hi = t.box.w;
        for (int i = 0; i < 3; ++i) {
            w[i] = t.w[i] + y * t.stepY[i];
            const int64_t step = t.stepX[i];
            if (step == 0) {
                if (w[i] < t.least[i]) {
                    hi = 0;
                }
            } else if (step > 0) {
                lo = std::max(lo, ceilDiv(t.least[i] - w[i], step));
            } else {
                hi = std::min(hi, floorDiv(w[i] - t.least[i], -step) + 1);
            }
        }
        if (lo >= hi) {
            continue;
        }
        const int64_t w0 = w[0] + lo * t.stepX[0], w1 = w[1] + lo * t.stepX[1];
        const int64_t w2 = w[2] + lo * t.stepX[2];
        Stepped u, v;
        u.start(w0 * s2s0x + w1 * s2s1x + baseX, t.stepX[0] * s2s0x + t.stepX[1] * s2s1x, t.area);
        v.start(w0 * s2s0y + w1 * s2s1y + baseY, t.stepX[0] * s2s0y + t.stepX[1] * s2s1y, t.area);
        Stepped channel[4];
        if (interpolate) {
            const auto startChannel = [&](Stepped& c, uint8_t Color4B::*field) {
                c.start(w0 * (t.c[0].*field) + w1 * (t.c[1].*field) + w2 * (t.c[2].*field),
                        t.stepX[0] * (t.c[0].*field) + t.stepX[1] * (t.c[1].*field) +
                            t.stepX[2] * (t.c[2].*field),
                        t.area);
            };
            startChannel(channel[0], &Color4B::r);
            startChannel(channel[1], &Color4B::g);
            startChannel(channel[2], &Color4B::b);
            startChannel(channel[3], &Color4B::a);
        }
        uint32_t* row = target.pixels + static_cast<int64_t>(t.box.y + y) * target.pitch + t.box.x;
        int64_t x = lo;
#if defined(__SSE2__)
        if (plainBlend) {
            for (; x + 4 <= hi; x += 4) {
                alignas(16) uint32_t texel[4];
                for (uint32_t& one : texel) {
                    one = texels.pixels[v.q * texels.pitch + u.q];
                    u.next();
                    v.next();
                }
                const __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
                _mm_storeu_si128(
                    reinterpret_cast<__m128i*>(row + x),
                    blendPlain4(_mm_load_si128(reinterpret_cast<__m128i*>(texel)), under));
            }
        }
#endif
        for (; x < hi; ++x) {
            const uint32_t s = texels.pixels[v.q * texels.pitch + u.q];
            if (kPlainCopy) {
                row[x] = s;
            } else if (plainBlend) {
                row[x] = blendPlain(s, row[x]);
            } else if (interpolate) {
                const Color4B m{
                    static_cast<uint8_t>(channel[0].q), static_cast<uint8_t>(channel[1].q),
                    static_cast<uint8_t>(channel[2].q), static_cast<uint8_t>(channel[3].q)};
                row[x] = blendPixel<B, kModColor, kModAlpha>(s, row[x], m);
                for (Stepped& c : channel) {
                    c.next();
                }
            } else {
                row[x] = blendPixel<B, kModColor, kModAlpha>(s, row[x], t.c[0]);
            }
            u.next();
            v.next();
        }
    }
}

template <TriangleBlend B>
void fillBlended(const Triangle& t, const TexelBuffer& texels, const PixelBuffer& target) {
    bool modColor = false, modAlpha = false;
    for (const Color4B& c : t.c) {
        modColor = modColor || c.r != 255 || c.g != 255 || c.b != 255;
        modAlpha = modAlpha || c.a != 255;
    }
    if (modColor && modAlpha) {
        fill<B, true, true, false>(t, texels, target);
    } else if (modColor) {
        fill<B, true, false, false>(t, texels, target);
    } else if (modAlpha) {
        fill<B, false, true, false>(t, texels, target);
    } else if (B == TriangleBlend::None) {
        fill<B, false, false, true>(t, texels, target);  // SDL's fast filler
    } else {
        fill<B, false, false, false>(t, texels, target);
    }
}

void fillTriangle(const Triangle& t, const TexelBuffer& texels, TriangleBlend blend,
                  const PixelBuffer& target) {
    switch (blend) {
        case TriangleBlend::None:
            return fillBlended<TriangleBlend::None>(t, texels, target);
        case TriangleBlend::Blend:
            return fillBlended<TriangleBlend::Blend>(t, texels, target);
        case TriangleBlend::Add:
            return fillBlended<TriangleBlend::Add>(t, texels, target);
        case TriangleBlend::Mod:
            return fillBlended<TriangleBlend::Mod>(t, texels, target);
        case TriangleBlend::Mul:
            return fillBlended<TriangleBlend::Mul>(t, texels, target);
    }
}

}  // namespace

bool sdlDrawsAsRectangle(const DrawContext::Vertex* quad) {
    // SDL meets the triangles (0 1 2) then (2 3 0) and looks at the second with the first: its
    // top-left corner A, bottom-right B, third corner C, and the first's corner C2 beside them.
    const int k[3] = {2, 3, 0}, prev[3] = {0, 1, 2};
    const auto x = [&](int i) { return quad[i].x; };
    const auto y = [&](int i) { return quad[i].y; };
    int a = 0, b = 0;
    if (x(k[0]) <= x(k[1]) && y(k[0]) <= y(k[1])) {
        a = (x(k[0]) <= x(k[2]) && y(k[0]) <= y(k[2])) ? k[0] : k[2];
    } else {
        a = (x(k[1]) <= x(k[2]) && y(k[1]) <= y(k[2])) ? k[1] : k[2];
    }
    if (x(k[0]) >= x(k[1]) && y(k[0]) >= y(k[1])) {
        b = (x(k[0]) >= x(k[2]) && y(k[0]) >= y(k[2])) ? k[0] : k[2];
    } else {
        b = (x(k[1]) >= x(k[2]) && y(k[1]) >= y(k[2])) ? k[1] : k[2];
    }
    const auto third = [&](const int* tri) {
        for (int i = 0; i < 2; ++i) {
            if (tri[i] != a && tri[i] != b) {
                return tri[i];
            }
        }
        return tri[2];
    };
    const int c = third(k), c2 = third(prev);
    const auto square = [&](int p) {
        return (x(a) == x(p) && y(b) == y(p)) || (y(a) == y(p) && x(b) == x(p));
    };
    if (!square(c) || !square(c2)) {
        return false;
    }
    const auto color = [&](int i) {
        const DrawContext::Vertex& v = quad[i];
        return Color4B{v.r, v.g, v.b, v.a};
    };
    return sameColor(color(a), color(b)) && sameColor(color(a), color(c)) &&
           sameColor(color(a), color(c2));
}

bool fillQuadTriangles(const DrawContext::Vertex* quad, const TexelBuffer& texels,
                       TriangleBlend blend, const PixelBuffer& target, PixelRect clip) {
    // Positions cut to whole pixels towards zero, then in half pixels; texels cut likewise.
    constexpr float kFar = 1 << 20;
    Point d[4], s[4];
    Color4B c[4];
    for (int i = 0; i < 4; ++i) {
        const DrawContext::Vertex& v = quad[i];
        if (!(std::fabs(v.x) < kFar && std::fabs(v.y) < kFar && v.u >= 0 && v.u <= 1 && v.v >= 0 &&
              v.v <= 1)) {
            return false;
        }
        d[i] = {static_cast<int64_t>(static_cast<int>(v.x)) * 2,
                static_cast<int64_t>(static_cast<int>(v.y)) * 2};
        s[i] = {static_cast<int>(v.u * static_cast<float>(texels.w)),
                static_cast<int>(v.v * static_cast<float>(texels.h))};
        c[i] = {v.r, v.g, v.b, v.a};
    }
    const PixelRect bounds = intersect({0, 0, target.w, target.h}, clip);
    const int corners[2][3] = {{0, 1, 2}, {2, 3, 0}};
    Triangle triangles[2];
    bool empty[2] = {};
    for (int n = 0; n < 2; ++n) {
        const int* k = corners[n];
        const Point dt[3] = {d[k[0]], d[k[1]], d[k[2]]};
        Point st[3] = {s[k[0]], s[k[1]], s[k[2]]};
        const Color4B ct[3] = {c[k[0]], c[k[1]], c[k[2]]};
        if (!setUp(dt, st, ct, texels, bounds, triangles[n], empty[n])) {
            return false;
        }
    }
    for (int n = 0; n < 2; ++n) {
        if (!empty[n]) {
            fillTriangle(triangles[n], texels, blend, target);
        }
    }
    return true;
}

}  // namespace engine::gfx
