#include "game/Difficulty.h"

#include <array>
#include <cstddef>

namespace difficulty {

namespace {

// A row holds from its start time up to the next row's start time.
struct Row {
    float from;
    Range range;
};

constexpr std::array<Row, 6> kIntervals = {{
    {0, {3.0f, 3.0f}},
    {10, {2.5f, 3.0f}},
    {15, {1.5f, 2.5f}},
    {25, {0.5f, 1.5f}},
    {200, {0.5f, 1.0f}},
    {300, {0.5f, 0.75f}},
}};

constexpr std::array<Row, 5> kFallTimes = {{
    {0, {8, 10}},
    {10, {6, 9}},
    {20, {5, 9}},
    {30, {5, 8}},
    {90, {4, 7}},
}};

// Little rocks only before this; from it, some medium ones; from kAnySizeFrom, big ones too.
constexpr float kMediumFrom = 15;
constexpr float kAnySizeFrom = 30;
constexpr float kMediumChance = 0.33f;
// At kAnySizeFrom and later: r <= kBigAtMost big, r <= kMediumAtMost medium, else little.
constexpr float kBigAtMost = 0.1f;
constexpr float kMediumAtMost = 0.5f;

template <std::size_t N>
Range lookUp(const std::array<Row, N>& rows, float t) {
    Range found = rows.front().range;
    for (const Row& row : rows) {
        if (t >= row.from) {
            found = row.range;
        }
    }
    return found;
}

float draw(Range range, engine::Random& random) {
    return range.low == range.high ? range.low : random.range(range.low, range.high);
}

}  // namespace

Range meteoritIntervalRange(float t) {
    return lookUp(kIntervals, t);
}

Range fallTimeRange(float t) {
    return lookUp(kFallTimes, t);
}

float nextMeteoritTime(float t, engine::Random& random) {
    return draw(meteoritIntervalRange(t), random);
}

float fallTime(float t, engine::Random& random) {
    return draw(fallTimeRange(t), random);
}

RockSize rockSize(float t, bool mixedSizes, engine::Random& random) {
    if (!mixedSizes || t < kMediumFrom) {
        return RockSize::Little;
    }
    const float r = random.uniform01();
    if (t < kAnySizeFrom) {
        return r <= kMediumChance ? RockSize::Medium : RockSize::Little;
    }
    if (r > kMediumAtMost) {
        return RockSize::Little;
    }
    return r > kBigAtMost ? RockSize::Medium : RockSize::Big;
}

}  // namespace difficulty
