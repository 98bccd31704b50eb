#include "platform/core/RandomUtil.h"

#include <cmath>

namespace kv {

namespace {
// The largest 32-bit signed integer: the draws spread over 0 up to it.
constexpr double kIntRange = 2147483647.0;
} // namespace

long long RandomUtil::randomInt() { return std::llround(random_.next() * kIntRange); }

long long RandomUtil::generateRandom(long long min, long long max) {
    if (min == max) return min;
    return randomInt() % (max - min) + min;
}

} // namespace kv
