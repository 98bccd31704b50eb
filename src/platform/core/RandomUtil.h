#pragma once

#include "platform/core/Random.h"

namespace kv {

// Integer draws over the game's uniform source.
class RandomUtil {
public:
    // Draws from `random`.
    explicit RandomUtil(Random& random) : random_(random) {}

    // A uniform real in [0, 1) times 2147483647, rounded.
    long long randomInt();
    // min when min == max; otherwise randomInt() mod (max - min) + min, so max itself never comes out.
    long long generateRandom(long long min, long long max);

private:
    Random& random_;
};

} // namespace kv
