#include "game/bots/BotsFixture.h"

#include <algorithm>
#include <cmath>

namespace kv {

using test::BotsFixture;

// Two minutes of play at 60 frames a second in the frame's order: removal every 1500 ms, birth,
// steering and the autopilot every 100 ms, then speeds and motion. The player starts 2500 units
// inside the edge, heading out, with food right at the edge: it must never leave the arena,
// while the computer snakes come and go around it.
TEST_F(BotsFixture, AutopilotPlaysALongMatchInsideTheArena) {
    Logic& g = *logic;
    const double R = g.gameRadius;
    g.world.emptyWorld();
    player = &addSnake(1, 2, R + g.gameRadius98 - 2500, R, 0);
    g.snake = g.snakes.front();
    g.world.setSector(g.world.newFood(R + g.gameRadius98 - 10, R, 10, false, 0));
    // Outside a match nothing collides: this is about where the autopilot steers, and the
    // computer snakes' births and removals around a moving player.
    g.single_player = false;

    double lastStep = 0;
    size_t most = 0;
    double farthest = 0;
    for (int frame = 0; frame < 60 * 120; ++frame) {
        clock.advance(1000.0 / 60);
        g.advanceClock();
        if (g.currentTime - g.lcfsbtm > 1500) {
            g.lcfsbtm = g.currentTime;
            bots->removeFar();
        }
        if (g.currentTime - lastStep > 100) {
            lastStep = g.currentTime;
            bots->birth();
            bots->steer();
            bots->autopilot(*player);
        }
        g.world.updateSpeeds();
        g.world.stepSnakes();
        g.cameraStep();
        const double fromCentre = std::hypot(player->xx - R, player->yy - R);
        ASSERT_LT(fromCentre, g.gameRadius98) << "frame " << frame;
        farthest = std::max(farthest, fromCentre);
        most = std::max(most, g.snakes.size());
    }
    EXPECT_GT(farthest, g.gameRadius98 - 1500); // it did go for the food past the turning line
    EXPECT_GE(most, 10u);
    EXPECT_LE(most, 15u);
}

} // namespace kv
