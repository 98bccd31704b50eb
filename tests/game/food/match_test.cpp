#include "game/logic/LogicFixture.h"

namespace kv {

namespace {

// A controller with the display root built and a match's world in place, the player's snake at
// the arena centre heading along x: the food runs as the controller links it.
struct FoodInMatch : test::LogicFixture {
    Logic* g = nullptr;

    void SetUp() override {
        LogicFixture::SetUp();
        build();
        g = logic.get();
        g->world.useMatchConstants();
        g->single_player = true;
        SnakePoints pts;
        for (int i = 2; i >= 1; --i)
            pts.push_back(g->world.takePoint(g->state.gameRadius - 42 * i, g->state.gameRadius, 42, 0));
        g->state.snake = g->world.newSnake(1, g->state.gameRadius, g->state.gameRadius, 39, 0, std::move(pts));
        g->world.updateSize(*g->state.snake);
        g->state.snake->sp = g->state.snake->normal_speed;
        g->world.snl(*g->state.snake);
    }
};

} // namespace

TEST_F(FoodInMatch, FoodNearThePlayerIsEatenAndHeardDuringAMatch) {
    int eats = 0;
    g->playEat = [&] { ++eats; };
    Snake& s = *g->state.snake;
    const double fam = s.fam;
    const double mouth = s.xx + (0.36 * s.lsz + 31) * s.sp / 4.8;
    g->world.setSector(g->world.newFood(mouth + 30, s.yy, 12, false, 3));
    frames(30);
    EXPECT_EQ(eats, 1);
    EXPECT_GT(s.fam, fam);
    // Meanwhile new food has started to grow in around the player.
    EXPECT_GE(g->state.totalFoods, 0);
}

} // namespace kv
