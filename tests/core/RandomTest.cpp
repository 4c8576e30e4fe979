/*
 * Checks the engine's random source for repeatable sequences, bounded floats and evenly spread
 * integers. Every generator here is seeded with a fixed number, so a failure repeats exactly.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Random.h"

using engine::Random;

TEST(RandomSource, SameSeedSameSequence) {
    Random a, b;
    a.seed(42);
    b.seed(42);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(a.next32(), b.next32());
    }
    b.seed(43);
    EXPECT_NE(a.next32(), b.next32());
}

TEST(RandomSource, UniformStaysInRange) {
    Random r;
    r.seed(1);
    for (int i = 0; i < 10000; ++i) {
        const float u = r.uniform01();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        const float x = r.range(10, 14);
        ASSERT_GE(x, 10.0f);
        ASSERT_LE(x, 14.0f);
    }
}

TEST(RandomSource, UniformIntCoversTheRangeEvenly) {
    Random r;
    r.seed(7);
    std::map<int, int> counts;
    for (int i = 0; i < 40000; ++i) {
        counts[r.uniformInt(1, 4)]++;
    }
    ASSERT_EQ(counts.size(), 4u);
    EXPECT_EQ(counts.begin()->first, 1);
    EXPECT_EQ(counts.rbegin()->first, 4);
    for (const auto& [value, n] : counts) {
        // 40000 draws over four values give 10000 each on average; the standard deviation is about
        // 87, so 400 leaves room for more than four of them.
        EXPECT_NEAR(n, 10000, 400) << value;
    }
}

TEST(RandomSource, UniformIntIsValueOverBucketPlusLowerBound) {
    // Replaying the generator by hand: the first value below n * bucket decides.
    Random r, replay;
    r.seed(99);
    replay.seed(99);
    // bucket is 858993459 and n * bucket is 4294967295, so a single value, 0xffffffff, is drawn
    // again. A v of 858993459 would give 1 + 1 = 2.
    const uint32_t n = 5, bucket = 0xffffffffu / n;
    uint32_t v = replay.next32();
    while (v >= n * bucket) {
        v = replay.next32();
    }
    EXPECT_EQ(r.uniformInt(1, 5), static_cast<int>(v / bucket) + 1);
}
