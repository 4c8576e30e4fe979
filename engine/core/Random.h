#pragma once
// The one random source of the process. Seedable, so that a seed and an input script give
// the same run every time.

#include <cstdint>

namespace engine {

class Random {
public:
    static Random& shared();

    void seed(uint64_t seed);

    uint32_t next32();              // uniform over all 32-bit values
    float uniform01();              // uniform in [0, 1]
    float range(float a, float b);  // uniform in [a, b]
    bool bit();                     // one fresh random bit

    // Uniform integer in [lo, hi] by rejection: with n = hi - lo + 1 and
    // bucket = (2^32 - 1) / n, draw until a value is below n * bucket; answer value / bucket + lo.
    int uniformInt(int lo, int hi);

private:
    uint64_t state_ = 0x853c49e6748fea9bULL;
    uint64_t inc_ = 0xda3e39cb94b95bdbULL;
};

}  // namespace engine
