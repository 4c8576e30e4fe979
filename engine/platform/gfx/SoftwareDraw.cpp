#include "engine/platform/gfx/SoftwareDraw.h"

#include <algorithm>
#include <cmath>

namespace engine::gfx {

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
    const bool falling = (a.x <= c.x && a.y <= c.y) || (a.x >= c.x && a.y >= c.y);
    if (!falling) {
        return false;
    }
    const DrawContext::Vertex& topLeft = a.x <= c.x ? a : c;
    const DrawContext::Vertex& bottomRight = a.x <= c.x ? c : a;
    const auto corner = [&](const DrawContext::Vertex& p) {
        return (p.x == topLeft.x && p.y == bottomRight.y) ||
               (p.y == topLeft.y && p.x == bottomRight.x);
    };
    return corner(quad[1]) && corner(quad[3]);
}

void blendOnto(const uint32_t* picture, int w, PixelRect at, PixelRect part, Color4B tint,
               bool additive, uint32_t* target, int pitch) {
    const bool plain =
        !additive && tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
    for (int y = part.y; y < part.y + part.h; ++y) {
        const uint32_t* from = picture + static_cast<long>(y - at.y) * w + (part.x - at.x);
        uint32_t* to = target + static_cast<long>(y) * pitch + part.x;
        for (int x = 0; x < part.w; ++x) {
            const uint32_t s = from[x];
            uint32_t a = s >> 24;
            if (plain && a == 255) {
                to[x] = s;
                continue;
            }
            a = a * tint.a / 255;
            if (a == 0) {
                continue;  // adds nothing, covers nothing
            }
            const uint32_t d = to[x];
            const uint32_t rest = 255 - a;
            const auto channel = [&](int shift, uint8_t times) {
                uint32_t c = ((s >> shift) & 0xFF) * times / 255;
                if (a < 255) {
                    c = c * a / 255;
                }
                const uint32_t under = (d >> shift) & 0xFF;
                return (additive ? std::min(255u, c + under) : c + rest * under / 255) << shift;
            };
            const uint32_t alpha = additive ? (d & 0xFF000000) : (a + rest * (d >> 24) / 255) << 24;
            to[x] = alpha | channel(16, tint.r) | channel(8, tint.g) | channel(0, tint.b);
        }
    }
}

}  // namespace engine::gfx
