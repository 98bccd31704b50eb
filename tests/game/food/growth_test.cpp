#include "game/food/FoodFixture.h"

#include <cmath>
#include <numbers>

namespace kv {

using test::FoodFixture;

namespace {

// The drawn radius factor of a pellet at growth fr: half a cosine, eased once more.
double radiusAt(double fr) {
    const double r = 0.5 * (1 - std::cos(std::numbers::pi * fr));
    return r + (0.5 * (1 - std::cos(std::numbers::pi * r)) - r) * 0.66;
}

} // namespace

// Pellets made together grow in step; others, made later or dropped by a snake (twice as
// fast), each follow their own growth in the same frames.
TEST_F(FoodFixture, PelletsGrowInEachAtItsOwnPace) {
    vfr = 3.1;
    Food& first = pellet(centre() + 100, centre());
    Food& twin = pellet(centre() + 120, centre());
    food.animate();
    food.animate();
    Food& late = pellet(centre() + 140, centre());
    Food& dropped = world.newFood(centre() + 160, centre(), 8, true, 3);
    world.setSector(dropped);
    for (int i = 0; i < 3; ++i) {
        food.animate();
        for (const Food* f : {&first, &twin, &late, &dropped}) {
            ASSERT_LT(f->fr, 1);
            EXPECT_EQ(f->rad, radiusAt(f->fr)) << f->fr;
            EXPECT_EQ(f->lrrad, f->rad);
        }
    }
    EXPECT_EQ(first.fr, twin.fr);
    EXPECT_GT(first.fr, late.fr);
    EXPECT_GT(dropped.fr, late.fr);
    EXPECT_NE(dropped.fr, first.fr);
}

} // namespace kv
