#include "game/bots/BotsFixture.h"

namespace kv {

using test::BotsFixture;

// The far box reaches 1500 units beyond the screen's edges, bounds included; only live points
// count, and the player's snake is never removed.
TEST_F(BotsFixture, ComputerSnakesLeaveWhenNoLivePointIsInTheFarBox) {
    Logic& g = *logic;
    g.cameraStep();
    ASSERT_NEAR(g.spx2 - player->xx, g.mww2 / g.gsc + 1500, 1e-9);
    ASSERT_NEAR(player->yy - g.spy1, g.mhh2 / g.gsc + 1500, 1e-9);

    // Heading down, its points above the head: the oldest is the topmost.
    Snake& corner = addSnake(2, 3, g.spx2, g.spy2 - 42 * 3, WorldState::pih);
    Snake& dyingInside = addSnake(3, 3, g.spx2 + 1, g.spy2 - 42 * 3, WorldState::pih);
    dyingInside.pts.front()->xx = g.spx2;
    dyingInside.pts.front()->dying = true;
    dyingInside.sct -= 1;
    addSnake(4, 3, g.spx1 - 1, g.spy1 + 200, WorldState::pih);
    Snake& dead = addSnake(5, 3, g.spx1 - 100, g.spy1 + 200, WorldState::pih);
    g.os.erase(dead.id);
    dead.id = kDeadSnakeId;
    dead.dead = true;
    player->xx = g.spx2 + 5000; // the player's own box is the one the camera made

    g.lcfsbtm = 0;
    bots->removeFar();
    ASSERT_EQ(g.snakes.size(), 2u);
    EXPECT_EQ(g.snakes[0].get(), &corner);
    EXPECT_EQ(g.snakes[1].get(), player);
    EXPECT_EQ(g.os.size(), 2u);
    EXPECT_TRUE(g.os.contains(corner.id));
    EXPECT_FALSE(g.os.contains(3));
    EXPECT_FALSE(g.os.contains(4));
}

} // namespace kv
