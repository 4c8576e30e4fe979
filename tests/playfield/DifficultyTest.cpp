// The pace of a run as tables: time between rocks, fall time and rock size by game time.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/Difficulty.h"

using difficulty::Range;
using difficulty::RockSize;

namespace {

// A game time in seconds and the range that must hold at that time.
struct Row {
    float t;
    Range expected;
};

}  // namespace

TEST(Difficulty, TimeBetweenRocksByGameTime) {
    // Each step is checked from both sides, which fixes that the later range starts exactly at its
    // time: 9.99 still gives 3 to 3, while 10 gives 2.5 to 3.
    const Row rows[] = {
        {0, {3.0f, 3.0f}},   {9.99f, {3.0f, 3.0f}},   {10, {2.5f, 3.0f}},   {14.99f, {2.5f, 3.0f}},
        {15, {1.5f, 2.5f}},  {24.99f, {1.5f, 2.5f}},  {25, {0.5f, 1.5f}},   {199.99f, {0.5f, 1.5f}},
        {200, {0.5f, 1.0f}}, {299.99f, {0.5f, 1.0f}}, {300, {0.5f, 0.75f}}, {5000, {0.5f, 0.75f}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(difficulty::meteoritIntervalRange(row.t), row.expected) << "t = " << row.t;
    }
}

TEST(Difficulty, FallTimeByGameTime) {
    // These steps lie at 10, 20, 30 and 90 s, not at the same times as those of the rock
    // intervals.
    const Row rows[] = {
        {0, {8, 10}},     {9.99f, {8, 10}}, {10, {6, 9}},     {19.99f, {6, 9}}, {20, {5, 9}},
        {29.99f, {5, 9}}, {30, {5, 8}},     {89.99f, {5, 8}}, {90, {4, 7}},     {1000, {4, 7}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(difficulty::fallTimeRange(row.t), row.expected) << "t = " << row.t;
    }
}

TEST(Difficulty, DrawsStayInsideTheirRangeAndAFixedPaceDrawsNothing) {
    engine::Random random;
    random.seed(42);
    // One time or more from each of the six steps of the interval table.
    for (const float t : {0.0f, 12.0f, 20.0f, 100.0f, 250.0f, 301.0f, 900.0f}) {
        const Range pace = difficulty::meteoritIntervalRange(t);
        const Range fall = difficulty::fallTimeRange(t);
        for (int i = 0; i < 200; ++i) {
            const float next = difficulty::nextMeteoritTime(t, random);
            // Both ends are allowed: in the first ten seconds low and high are the same 3.0.
            EXPECT_GE(next, pace.low);
            EXPECT_LE(next, pace.high);
            const float time = difficulty::fallTime(t, random);
            EXPECT_GE(time, fall.low);
            EXPECT_LE(time, fall.high);
        }
    }
    // The first ten seconds take no number from the random source: the draws of the rest of
    // the run stay where they are.
    engine::Random a, b;
    // Twins with the same seed: if the call on `a` took a number, its next one would no longer
    // match that of `b`.
    a.seed(7);
    b.seed(7);
    EXPECT_EQ(difficulty::nextMeteoritTime(5, a), 3.0f);
    EXPECT_EQ(a.next32(), b.next32());
}

TEST(Difficulty, RockSizeByGameTimeAndDraw) {
    // A source whose next uniform number is known: seed, draw once to see it, seed again.
    struct Case {
        float t;
        bool mixed;
        RockSize expected;
        const char* why;
    };
    const Case fixedCases[] = {
        {100, false, RockSize::Little,
         "before the tutorial has taught colours every rock is little"},
        {14.99f, true, RockSize::Little, "the first 15 s bring little rocks only"},
    };
    engine::Random random;
    for (const Case& c : fixedCases) {
        random.seed(1);
        engine::Random untouched;
        untouched.seed(1);
        EXPECT_EQ(difficulty::rockSize(c.t, c.mixed, random), c.expected) << c.why;
        EXPECT_EQ(random.next32(), untouched.next32()) << "a fixed size draws nothing: " << c.why;
    }

    // From 15 s one draw decides; find seeds whose first draw lands on each side of the cuts.
    const auto sizeFor = [](float t, float wantedDraw) {
        for (uint64_t seed = 0; seed < 100000; ++seed) {
            engine::Random probe;
            probe.seed(seed);
            const float r = probe.uniform01();
            if (std::abs(r - wantedDraw) < 0.01f) {
                engine::Random used;
                used.seed(seed);
                return difficulty::rockSize(t, true, used);
            }
        }
        // ADD_FAILURE marks the test as failed but does not leave the function, so a value still
        // has to be returned.
        ADD_FAILURE() << "no seed draws near " << wantedDraw;
        return RockSize::Little;
    };
    EXPECT_EQ(sizeFor(20, 0.2f), RockSize::Medium);
    EXPECT_EQ(sizeFor(20, 0.5f), RockSize::Little);
    EXPECT_EQ(sizeFor(20, 0.9f), RockSize::Little);
    EXPECT_EQ(sizeFor(40, 0.05f), RockSize::Big);
    EXPECT_EQ(sizeFor(40, 0.3f), RockSize::Medium);
    EXPECT_EQ(sizeFor(40, 0.7f), RockSize::Little);
}

TEST(Difficulty, SizesComeInTheirSharesOverManyRocks) {
    engine::Random random;
    random.seed(99);
    int counts[3] = {};
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        // The size serves as index, so RockSize must keep the values 0 to 2, in the order of the
        // shares checked below.
        counts[static_cast<int>(difficulty::rockSize(60, true, random))] += 1;
    }
    // For 20000 draws the share's standard deviation is about 0.0035 here, so 0.02 leaves more
    // than five of them; the fixed seed makes the result repeat.
    EXPECT_NEAR(counts[0] / double(n), 0.5, 0.02);
    EXPECT_NEAR(counts[1] / double(n), 0.4, 0.02);
    EXPECT_NEAR(counts[2] / double(n), 0.1, 0.01);
}
