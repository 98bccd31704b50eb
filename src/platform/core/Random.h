#pragma once

#include <cstdint>

namespace kv {

// Uniform reals in [0, 1) from xoshiro256**; the same seed gives the same sequence on every machine.
class Random {
public:
    // A sequence fixed by `seed`.
    explicit Random(uint64_t seed);
    // The next draw of the sequence.
    double next();
    // A seed drawn from the operating system, for unseeded runs.
    static uint64_t freshSeed();

private:
    uint64_t s_[4];
};

} // namespace kv
