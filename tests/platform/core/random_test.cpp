#include "platform/core/Clock.h"
#include "platform/core/Random.h"
#include "platform/core/RandomUtil.h"

#include <gtest/gtest.h>

namespace kv {

TEST(Random, SameSeedSameSequenceInUnitInterval) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 10000; ++i) {
        double x = a.next();
        ASSERT_GE(x, 0.0);
        ASSERT_LT(x, 1.0);
        ASSERT_EQ(x, b.next());
        differs |= x != c.next();
    }
    EXPECT_TRUE(differs);
}

TEST(Random, RoughlyUniform) {
    Random r(7);
    int buckets[10] = {};
    for (int i = 0; i < 100000; ++i) ++buckets[static_cast<int>(r.next() * 10)];
    for (int count : buckets) EXPECT_NEAR(count, 10000, 500);
}

TEST(Clock, VirtualClockNeverRunsBackwards) {
    VirtualClock clock(1000);
    clock.advance(16.5);
    EXPECT_DOUBLE_EQ(clock.now(), 1016.5);
    clock.advance(-50);
    clock.set(10);
    EXPECT_DOUBLE_EQ(clock.now(), 1016.5);
    WallClock wall;
    double first = wall.now();
    EXPECT_GE(wall.now(), first);
    EXPECT_GT(first, 1.6e12);
}

TEST(RandomUtil, GenerateRandomNeverReachesMax) {
    Random random(3);
    RandomUtil util(random);
    EXPECT_EQ(util.generateRandom(5, 5), 5);
    bool sawMin = false;
    for (int i = 0; i < 2000; ++i) {
        long long v = util.generateRandom(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        sawMin |= v == 0;
        long long big = util.randomInt();
        ASSERT_GE(big, 0);
        ASSERT_LE(big, 2147483647);
    }
    EXPECT_TRUE(sawMin);
}

} // namespace kv
