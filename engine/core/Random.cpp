/*
 * Steps a 64-bit state forward in next32 and derives the other draws from it, so results depend on
 * the seed and on the number and order of calls.
 */
#include "engine/core/Random.h"

#include <cassert>

namespace engine {

Random& Random::shared() {
    static Random instance;
    return instance;
}

void Random::seed(uint64_t seed) {
    // PCG32 initialisation.
    state_ = 0;
    // The increment must be odd for the state to run through its full period.
    inc_ = (seed << 1u) | 1u;
    next32();
    state_ += seed ^ 0x9e3779b97f4a7c15ULL;
    next32();
}

uint32_t Random::next32() {
    const uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

float Random::uniform01() {
    // 24 random bits over [0, 2^24 - 1] mapped onto [0, 1] inclusive.
    return static_cast<float>(next32() >> 8) / 16777215.0f;
}

float Random::range(float a, float b) {
    return a + (b - a) * uniform01();
}

bool Random::bit() {
    return (next32() & 1u) != 0;
}

int Random::uniformInt(int lo, int hi) {
    assert(hi >= lo);
    if (hi < lo) {
        return lo;
    }
    const uint64_t n = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo + 1);
    // For 1 to 6, n is 6, bucket 715827882 and limit 4294967292. The four values from the limit up
    // are redrawn, as they would favour some results; 715827882 itself gives 2.
    const uint64_t bucket = 0xffffffffULL / n;
    const uint64_t limit = n * bucket;
    uint64_t value = next32();
    while (value >= limit) {
        value = next32();
    }
    return static_cast<int>(static_cast<int64_t>(value / bucket) + lo);
}

}  // namespace engine
