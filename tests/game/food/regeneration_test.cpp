#include "game/food/FoodFixture.h"

#include <cmath>

namespace kv {

using test::FoodFixture;

namespace {

struct Regeneration : FoodFixture {
    int made = 0;
    double farthest = 0, nearest = 1e9, worstEdge = 0;

    // Runs `frames` regeneration steps with `pellets` pellets in the world; every pellet made is
    // checked and taken away again so that the amount of food stays put.
    double rate(int pellets, int frames) {
        while (st.totalFoods + 1 < pellets) pellet(centre() + 100, centre());
        made = 0;
        for (int i = 0; i < frames; ++i) {
            const int before = st.totalFoods;
            food.regenerate();
            if (st.totalFoods == before) continue;
            EXPECT_EQ(st.totalFoods, before + 1);
            const Food& f = *st.foods[static_cast<size_t>(st.totalFoods)];
            const double d = std::hypot(f.xx - st.snake->xx, f.yy - st.snake->yy);
            farthest = std::max(farthest, d);
            nearest = std::min(nearest, d);
            worstEdge = std::max(worstEdge, std::hypot(f.xx - centre(), f.yy - centre()));
            EXPECT_EQ(f.sx, static_cast<int>(f.xx / 450));
            EXPECT_EQ(f.sy, static_cast<int>(f.yy / 450));
            EXPECT_TRUE(f.sz >= 2 && f.sz < 16.5);
            EXPECT_EQ(f.rsp, 1);
            EXPECT_LT(f.cv, 9);
            ++made;
            world.removeFood(st.totalFoods);
        }
        return made / static_cast<double>(frames);
    }
};

} // namespace

TEST_F(Regeneration, ChanceFollowsTheAmountOfFood) {
    struct Case {
        int pellets;
        double chance;
    };
    for (Case c : {Case{151, 0}, Case{150, 0.1}, Case{26, 0.1}, Case{25, 0.3}, Case{0, 0.3}}) {
        // Fewer pellets than before: start over from an empty field.
        world.emptyWorld();
        st.snake = addSnake(1, 2, centre(), centre());
        EXPECT_NEAR(rate(c.pellets, 6000), c.chance, 0.02) << c.pellets << " pellets";
    }
    // 300 to 1250 from the head, give or take the truncation to whole units.
    EXPECT_GT(nearest, 298.5);
    EXPECT_LT(farthest, 1251.5);
}

TEST_F(Regeneration, NothingIsMadeOutsideTheArena) {
    st.snake->xx = centre() + 21000; // 168 inside the edge: about half the ring lies outside
    const double chance = rate(0, 6000);
    EXPECT_GT(chance, 0.05);
    EXPECT_LT(chance, 0.25);
    EXPECT_LT(worstEdge, st.gameRadius98);
}

TEST_F(Regeneration, WithoutAPlayerNothingIsMade) {
    st.snake.reset();
    for (int i = 0; i < 200; ++i) food.regenerate();
    EXPECT_EQ(st.totalFoods, -1);
}

TEST_F(Regeneration, FoodFarFromThePlayerInEitherAxisIsCulled) {
    const double x = st.snake->xx, y = st.snake->yy;
    struct Case {
        double dx, dy;
        bool stays;
    };
    const Case cases[] = {{1600, 0, false}, {-1600, 0, false}, {0, 1600, false}, {200, -1600, false},
                          {1599, 1599, true}, {-1599, -1599, true}, {0, 0, true}};
    // Size 9 marks the pellets that must stay.
    for (const Case& c : cases) pellet(x + c.dx, y + c.dy, c.stays ? 9 : 8);
    // A pellet being eaten far away goes as well.
    Food& swallowed = pellet(x + 2000, y, 8);
    swallowed.eaten = true;
    swallowed.eaten_by = st.snake;

    food.cull();
    int stays = 0;
    for (int i = 0; i <= st.totalFoods; ++i) {
        EXPECT_EQ(st.foods[static_cast<size_t>(i)]->sz, 9);
        ++stays;
    }
    EXPECT_EQ(stays, 3);
}

TEST_F(Regeneration, CullingTakesThePelletOutOfItsBatch) {
    Food& near = pellet(centre() + 10, centre() + 10);
    Food& far = pellet(centre() + 400, centre() + 20); // same sector
    growUp(far);
    ASSERT_NE(far.food_batch, nullptr);
    FoodBatch& batch = *far.food_batch;
    EXPECT_EQ(near.food_batch, &batch);
    EXPECT_EQ(batch.count, 2);
    st.snake->xx = centre() - 1200; // now exactly 1600 from the second pellet
    food.cull();
    EXPECT_EQ(st.totalFoods, 0);
    EXPECT_EQ(batch.count, 1);
    EXPECT_TRUE(batch.regenerating);
}

} // namespace kv
