#include "platform/core/RandomUtil.h"

#include <cmath>

namespace kv {

long long RandomUtil::randomInt() { return std::llround(random_.next() * 2147483647.0); }

long long RandomUtil::generateRandom(long long min, long long max) {
    if (min == max) return min;
    return randomInt() % (max - min) + min;
}

} // namespace kv
