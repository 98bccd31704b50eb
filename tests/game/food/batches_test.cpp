#include "game/food/FoodFixture.h"

#include <cmath>

namespace kv {

using test::FoodFixture;

namespace {

// True when the batch holds a quad centred on (x, y) drawn at full opacity for a pellet of size
// `sz`.
// The batch holds a quad of the colour's food image centred at (x, y), scaled for size sz, opaque;
// the image's own random rotation turns the quad but not its size.
bool holds(const QuadBatch& batch, double x, double y, double sz, double imageWidth) {
    for (const BatchQuad& q : batch.run().quads()) {
        const double cx = (q.x[0] + q.x[3]) / 2, cy = (q.y[0] + q.y[3]) / 2;
        const double edge = std::hypot(q.x[1] - q.x[0], q.y[1] - q.y[0]);
        if (std::abs(cx - x) < 1e-3 && std::abs(cy - y) < 1e-3 && std::abs(edge - imageWidth * foodScale(sz)) < 1e-3 &&
            q.alpha == 1)
            return true;
    }
    return false;
}

} // namespace

// The arena centre (21600, 21600) is the corner of sector (48, 48).
TEST_F(FoodFixture, GrownFoodJoinsTheBatchOfItsSector) {
    Food& a = pellet(centre() + 10, centre() + 20, 8);
    Food& b = pellet(centre() + 440, centre() + 300, 16.5);
    Food& c = pellet(centre() + 460, centre() + 20, 2);
    growUp(a);
    ASSERT_EQ(st.food_batches.size(), 2u);
    ASSERT_NE(a.food_batch, nullptr);
    EXPECT_EQ(a.food_batch, b.food_batch);
    EXPECT_NE(c.food_batch, a.food_batch);

    const FoodBatch& batch = *a.food_batch;
    EXPECT_EQ(batch.sx, 48);
    EXPECT_EQ(batch.sy, 48);
    EXPECT_EQ(batch.xx, 21600);
    EXPECT_EQ(batch.yy, 21600);
    EXPECT_EQ(batch.xx2, 22050);
    EXPECT_EQ(batch.yy2, 22050);
    EXPECT_EQ(batch.count, 2);
    EXPECT_TRUE(batch.used);
    EXPECT_FALSE(batch.shown);
    EXPECT_FALSE(batch.batch->visible); // the renderer shows it once it knows the view
    EXPECT_FALSE(batch.batch->touchable);
    EXPECT_EQ(batch.batch->parent(), food_layer.get());
    EXPECT_EQ(batch.batch->x, 21600);
    EXPECT_EQ(batch.batch->numQuads(), 2);
    EXPECT_TRUE(holds(*batch.batch, 10, 20, 8, foodWidth()));
    EXPECT_TRUE(holds(*batch.batch, 440, 300, 16.5, foodWidth()));
    EXPECT_EQ(batch.batch->blendMode, BlendMode::Add);
    EXPECT_EQ(c.food_batch->sx, 49);
    EXPECT_TRUE(holds(*c.food_batch->batch, 10, 20, 2, foodWidth()));

    // Settled food is no longer drawn as food in motion.
    food.animate();
    EXPECT_EQ(moving_food_batch->numQuads(), 0);
}

TEST_F(FoodFixture, ASectorBatchIsFreedWithItsLastPelletAndReusedElsewhere) {
    Food& eaten = pellet(mouthX(*st.snake), st.snake->yy + 5, 8);
    pellet(centre() + 400, centre() + 300, 12);
    growUp(eaten);
    ASSERT_EQ(st.food_batches.size(), 1u);
    FoodBatch& batch = *st.food_batches[0];
    const int layerChildren = food_layer->numChildren();

    food.eat(st.snake);
    EXPECT_EQ(batch.count, 1);
    EXPECT_TRUE(batch.regenerating);
    food.rebuildBatches();
    EXPECT_FALSE(batch.regenerating);
    EXPECT_TRUE(batch.used);
    EXPECT_EQ(batch.batch->numQuads(), 1); // only the pellet that is left
    EXPECT_TRUE(holds(*batch.batch, 400, 300, 12, foodWidth()));

    world.removeFood(1); // the pellet left is culled; the eaten one is still on its way
    EXPECT_EQ(batch.count, 0);
    food.rebuildBatches();
    EXPECT_FALSE(batch.used);
    EXPECT_FALSE(batch.shown);
    EXPECT_FALSE(batch.batch->visible);
    EXPECT_EQ(batch.batch->numQuads(), 0);

    Food& elsewhere = pellet(centre() - 400, centre() - 10, 5); // sector (47, 47)
    growUp(elsewhere);
    EXPECT_EQ(st.food_batches.size(), 1u);
    EXPECT_EQ(elsewhere.food_batch, &batch);
    EXPECT_EQ(batch.sx, 47);
    EXPECT_EQ(batch.sy, 47);
    EXPECT_EQ(batch.xx, 21150);
    EXPECT_EQ(batch.yy2, 21600);
    EXPECT_EQ(batch.batch->x, 21150);
    EXPECT_EQ(batch.batch->y, 21150);
    EXPECT_EQ(batch.count, 1);
    EXPECT_TRUE(batch.used);
    EXPECT_TRUE(holds(*batch.batch, 50, 440, 5, foodWidth()));
    EXPECT_EQ(food_layer->numChildren(), layerChildren);
}

TEST_F(FoodFixture, ABatchShowsWhileItsSectorTouchesTheFoodBox) {
    growUp(pellet(centre() + 10, centre() + 10));
    const FoodBatch& batch = *st.food_batches[0]; // [21600, 22050] in both axes
    struct Case {
        double fpx1, fpx2, fpy1, fpy2;
        bool shown;
    };
    const Case cases[] = {{21000, 23000, 21000, 23000, true},  {22050, 23000, 21000, 23000, true},
                          {22051, 23000, 21000, 23000, false}, {20000, 21599, 21000, 23000, false},
                          {21000, 23000, 20000, 21600, true},  {21000, 23000, 22050.5, 23000, false}};
    for (const Case& c : cases) {
        fpx1 = c.fpx1;
        fpx2 = c.fpx2;
        fpy1 = c.fpy1;
        fpy2 = c.fpy2;
        food.showBatches();
        EXPECT_EQ(batch.shown, c.shown) << c.fpx1 << ".." << c.fpx2 << " x " << c.fpy1 << ".." << c.fpy2;
        EXPECT_EQ(batch.batch->visible, c.shown);
    }
}

TEST_F(FoodFixture, ClearingEmptiesEveryBatch) {
    growUp(pellet(centre() + 10, centre() + 10));
    pellet(centre() + 50, centre() + 50);
    food.showBatches();
    vfr = 2;
    food.animate();
    ASSERT_EQ(moving_food_batch->numQuads(), 1);

    food.clear();
    EXPECT_EQ(moving_food_batch->numQuads(), 0);
    EXPECT_FALSE(food.has_moving_food);
    for (const auto& b : st.food_batches) {
        EXPECT_EQ(b->count, 0);
        EXPECT_FALSE(b->used || b->shown || b->regenerating || b->batch->visible);
        EXPECT_EQ(b->batch->numQuads(), 0);
    }
}

} // namespace kv
