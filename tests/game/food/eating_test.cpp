/*
 * Checks how a snake takes pellets and what becomes of a pellet once taken. The tests place
 * pellets relative to the mouth and call eat(), which marks the pellet with its eater and adds to
 * the snake's fam; animate() then shrinks the pellet and pulls it towards the head until it is
 * removed. The frame factor vfr sets how far one animate() goes, and totalFoods is the index of
 * the last pellet, so -1 means none are left.
 */
#include "game/food/FoodFixture.h"

#include <cmath>

namespace kv {

using test::FoodFixture;

TEST_F(FoodFixture, APelletIsEatenWithinReachOfTheMouth) {
    struct Case {
        int points; // 2: size 1, reach 40; 532: size 6, reach about 128
        double dx, dy;
        bool eaten;
    };
    // Reach is a straight-line distance, not a box: (-28, 28) is 39.6 away and within 40, while
    // (29, 28) is 40.3 away and outside. For the large snake (-90, -90) is 127.3 away and (92, 92)
    // is 130.1.
    const Case cases[] = {{2, 39.9, 0, true},    {2, 0, -40.1, false}, {2, -28, 28, true},
                          {2, 29, 28, false},    {532, 125, 0, true},  {532, 0, 131, false},
                          {532, -90, -90, true}, {532, 92, 92, false}};
    for (const Case& c : cases) {
        world.emptyWorld();
        auto s = addSnake(2, c.points, centre(), centre());
        Food& f = pellet(mouthX(*s) + c.dx, s->yy + c.dy);
        food.eat(s);
        EXPECT_EQ(f.eaten, c.eaten) << c.points << " points, offset " << c.dx << ", " << c.dy;
        if (c.eaten) {
            EXPECT_EQ(f.eaten_by.lock(), s);
            EXPECT_EQ(f.eaten_fr, 0);
        }
    }
}

TEST_F(FoodFixture, GrowthShrinksAsTheSnakeGrows) {
    auto small = addSnake(2, 2, centre(), centre());
    pellet(mouthX(*small), small->yy, 16.5);
    food.eat(small);
    EXPECT_NEAR(small->fam, 0.86, 0.005);
    EXPECT_DOUBLE_EQ(small->tl, 2 + small->fam);

    world.emptyWorld();
    auto big = addSnake(3, 100, centre(), centre());
    pellet(mouthX(*big), big->yy, 8);
    pellet(mouthX(*big) + 5, big->yy, 2);
    food.eat(big);
    // Each pellet counts by its size squared, 8 * 8 + 2 * 2 = 68, so the gain before the fmlts
    // factor is 68 * 25 / 7845, about 0.217.
    const double gain = st.fmlts[100] * (64 + 4) * 25 / 7845;
    EXPECT_NEAR(big->fam, gain, 1e-12);
    EXPECT_LT(big->fam, 0.21 * 0.8); // a small snake would gain about 0.21 from the same food
}

TEST_F(FoodFixture, TwoSnakesCannotEatOnePellet) {
    auto first = addSnake(2, 2, centre(), centre());
    auto second = addSnake(3, 2, centre(), centre());
    Food& f = pellet(mouthX(*first), first->yy);
    food.eat(first);
    food.eat(second);
    EXPECT_EQ(f.eaten_by.lock(), first);
    EXPECT_GT(first->fam, 0);
    EXPECT_EQ(second->fam, 0);
}

TEST_F(FoodFixture, OnlyThePlayersMealsAreHeard) {
    int eats = 0;
    food.playerAte = [&] { ++eats; };
    auto bot = addSnake(2, 2, centre(), centre() + 500);
    pellet(mouthX(*bot), bot->yy);
    food.eat(bot);
    EXPECT_EQ(eats, 0);
    pellet(mouthX(*st.snake), st.snake->yy);
    pellet(mouthX(*st.snake) + 3, st.snake->yy);
    food.eat(st.snake);
    EXPECT_EQ(eats, 2);
}

TEST_F(FoodFixture, APelletEatenWhileGrowingShrinksFromItsSizeAndKeepsItsFade) {
    Food& f = pellet(mouthX(*st.snake) + 10, st.snake->yy + 10, 8);
    vfr = 2.7;
    for (int i = 0; i < 20; ++i) food.animate();
    const double rad = f.rad, fade = f.fr;
    ASSERT_GT(fade, 0.3);
    ASSERT_LT(fade, 0.5);

    food.eat(st.snake);
    vfr = 4.1; // a tenth of the way into the mouth
    food.animate();
    // The shrink follows the cube of the progress: 0.1 gives 0.001 here, and 0.2 gives 0.008 after
    // the next step.
    EXPECT_NEAR(f.rad, rad * (1 - 0.001), 1e-12);
    EXPECT_EQ(f.fr, fade);
    const QuadBatch& moving = *moving_food_batch;
    ASSERT_EQ(moving.numQuads(), 1);
    const BatchQuad& q = moving.run().quads()[0];
    EXPECT_FLOAT_EQ(q.alpha, static_cast<float>(fade));
    EXPECT_NEAR(std::hypot(q.x[1] - q.x[0], q.y[1] - q.y[0]), foodWidth() * f.rad * foodScale(8), 1e-3);
    EXPECT_NEAR((q.x[0] + q.x[3]) / 2, f.rx, 1e-2);
    // Pulled a little towards the point just ahead of the head (q = 0.01).
    const double target = st.snake->xx + (43 - 0.24) * 0.99;
    EXPECT_NEAR(f.rx, f.xx + (target - f.xx) * 0.01, 1e-9);
    EXPECT_NEAR(f.ry, f.yy - 10 * 0.01, 1e-9);

    food.animate();
    EXPECT_NEAR(f.rad, rad * (1 - 0.008), 1e-12); // always from the size it was taken at
    for (int i = 0; i < 7; ++i) food.animate();
    EXPECT_EQ(st.totalFoods, 0);
    // Ten steps of a tenth can sum to just under 1, so an eleventh makes sure the pellet is gone.
    food.animate();
    food.animate();
    EXPECT_EQ(st.totalFoods, -1);
    food.animate();
    EXPECT_EQ(moving.numQuads(), 0);
}

TEST_F(FoodFixture, APelletWhoseEaterLeftTheWorldGoesAtOnce) {
    auto bot = addSnake(2, 2, centre(), centre());
    pellet(mouthX(*bot), bot->yy);
    food.eat(bot);
    // The pellet refers to its eater weakly, so the list, the map and the local pointer must all
    // let go. A step of 2 is too short to finish swallowing, which leaves the missing eater as the
    // reason for the removal.
    st.snakes.erase(st.snakes.begin());
    st.os.erase(2);
    bot.reset();
    vfr = 2;
    food.animate();
    EXPECT_EQ(st.totalFoods, -1);
}

} // namespace kv
