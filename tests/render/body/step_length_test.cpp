#include "game/world/WorldFixture.h"
#include "render/StepLength.h"

#include <cstring>
#include <vector>

namespace kv {

using test::WorldFixture;

namespace {
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
} // namespace

// Two steps measured at once must be World::tableDistance of each to the bit, with the table and
// without it: steps inside the table's reach, on and around its 15 limit in either side alone,
// on a cell's edge, backwards, tiny, none and long, paired with one another in both orders.
TEST_F(WorldFixture, TwoStepsMeasureAsTheirTableDistances) {
    struct Step {
        double dx, dy;
    };
    const std::vector<Step> steps{{3, 4},      {-14.9, 0.2}, {10, -10},      {15, 0},         {14.999999, 14.999999},
                                  {0, 15},     {-15, 3},     {16.5, 2.25},   {2.25, 16.5},    {5.0625, -7.9375},
                                  {1e-9, -1e-9}, {0, 0},     {-30, 40},      {126.5, -0.01},  {-0.4, 300}};
    for (const Step& first : steps) {
        for (const Step& second : steps) {
            const double a[2] = {100.25, -37.5};
            const double b[2] = {a[0] + first.dx, a[1] + first.dy};
            const double c[2] = {b[0] + second.dx, b[1] + second.dy};
            double got[2];
            stepLengths(world, true, a, b, c, got);
            EXPECT_TRUE(sameBits(got[0], world.tableDistance(b[0] - a[0], b[1] - a[1]))) << first.dx << "," << first.dy;
            EXPECT_TRUE(sameBits(got[1], world.tableDistance(c[0] - b[0], c[1] - b[1]))) << second.dx << "," << second.dy;
            stepLengths(world, false, a, b, c, got);
            EXPECT_TRUE(sameBits(got[0], World::length(b[0] - a[0], b[1] - a[1]))) << first.dx << "," << first.dy;
            EXPECT_TRUE(sameBits(got[1], World::length(c[0] - b[0], c[1] - b[1]))) << second.dx << "," << second.dy;
        }
    }
}

} // namespace kv
