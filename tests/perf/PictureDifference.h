#pragma once
// How far apart two frames of one size are: the mean difference per channel over the whole
// frame, and the share of pixels with a channel more than `offBy` levels off.

#include <algorithm>
#include <cstdlib>

#include "RenderFixture.h"

namespace engine::testing {

struct Difference {
    double meanLevels = 0;
    double shareOff = 0;
};

inline Difference compare(const Image& a, const Image& b, int offBy) {
    Difference d;
    long off = 0;
    double sum = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const Color4B p = pixelAt(a, x, y), q = pixelAt(b, x, y);
            const int dr = std::abs(p.r - q.r), dg = std::abs(p.g - q.g), db = std::abs(p.b - q.b);
            sum += dr + dg + db;
            off += std::max({dr, dg, db}) > offBy;
        }
    }
    const double pixels = static_cast<double>(a.width) * a.height;
    d.meanLevels = sum / (3 * pixels);
    d.shareOff = off / pixels;
    return d;
}

}  // namespace engine::testing
