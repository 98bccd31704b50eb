#include "game/bots/BotsFixture.h"

namespace kv {

using test::BotsFixture;

// Bounds included, only live points count, and the player's snake is never removed.
TEST_F(BotsFixture, ComputerSnakesLeaveWhenNoLivePointIsInTheFarBox) {
    spx1 = player->xx - 2300;
    spx2 = player->xx + 2300;
    spy1 = player->yy - 1800;
    spy2 = player->yy + 1800;

    // Heading down, its points above the head: the oldest is the topmost.
    Snake& corner = addSnake(2, 3, spx2, spy2 - 42 * 3, WorldState::pih);
    Snake& dyingInside = addSnake(3, 3, spx2 + 1, spy2 - 42 * 3, WorldState::pih);
    dyingInside.pts.front()->xx = spx2;
    dyingInside.pts.front()->dying = true;
    dyingInside.sct -= 1;
    addSnake(4, 3, spx1 - 1, spy1 + 200, WorldState::pih);
    Snake& dead = addSnake(5, 3, spx1 - 100, spy1 + 200, WorldState::pih);
    st.os.erase(dead.id);
    dead.id = kDeadSnakeId;
    dead.dead = true;
    player->xx = spx2 + 5000;

    bots.removeFar();
    ASSERT_EQ(st.snakes.size(), 2u);
    EXPECT_EQ(st.snakes[0].get(), &corner);
    EXPECT_EQ(st.snakes[1].get(), player);
    EXPECT_EQ(st.os.size(), 2u);
    EXPECT_TRUE(st.os.contains(corner.id));
    EXPECT_FALSE(st.os.contains(3));
    EXPECT_FALSE(st.os.contains(4));
}

} // namespace kv
