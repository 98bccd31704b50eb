#include "game/logic/LogicFixture.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {

// A controller in a match (its constants set, no menu) with the player's snake at the arena
// centre: the computer snakes run as the controller links them, to its clock and its camera.
struct BotsInMatch : test::LogicFixture {
    Logic* g = nullptr;
    Snake* player = nullptr;

    void SetUp() override {
        LogicFixture::SetUp();
        build();
        g = logic.get();
        g->world.useMatchConstants();
        g->single_player = g->playing = true;
        g->currentTime = 100000;
        putPlayer(g->state.gameRadius, g->state.gameRadius);
    }

    void putPlayer(double x, double y) {
        SnakePoints pts;
        for (int i = 2; i >= 1; --i) pts.push_back(g->world.takePoint(x - 42 * i, y, 42, 0));
        auto s = g->world.newSnake(1, x, y, 0, 0, std::move(pts));
        s->sp = g->state.normalSpeed1;
        s->spang = std::min(1.0, s->sp / g->state.spangdv);
        g->world.updateSize(*s);
        g->state.snake = s;
        player = s.get();
    }
};

} // namespace

// The far box the camera keeps reaches 1500 units beyond the screen's edges: a computer snake
// just inside it stays, one just outside leaves.
TEST_F(BotsInMatch, TheFarBoxIsTheCamerasScreenAndMore) {
    g->renderer.cameraStep();
    const double reachX = g->display.mww2 / g->state.gsc + 1500, reachY = g->display.mhh2 / g->state.gsc + 1500;
    ASSERT_NEAR(g->display.spx2 - player->xx, reachX, 1e-9);
    ASSERT_NEAR(player->yy - g->display.spy1, reachY, 1e-9);

    SnakePoints inside, outside;
    inside.push_back(g->world.takePoint(player->xx + reachX - 1, player->yy, 0, 0));
    outside.push_back(g->world.takePoint(player->xx, player->yy - reachY - 1, 0, 0));
    auto stays = g->world.newSnake(2, player->xx + reachX - 1, player->yy, 0, 0, std::move(inside));
    g->world.newSnake(3, player->xx, player->yy - reachY - 1, 0, 0, std::move(outside));
    g->bots.removeFar();
    ASSERT_EQ(g->state.snakes.size(), 2u);
    EXPECT_EQ(g->state.snakes[0], stays);
}

// Two minutes of play at 60 frames a second in the frame's order: removal every 1500 ms, birth,
// steering and the autopilot every 100 ms, then speeds and motion. The player starts 2500 units
// inside the edge, heading out, with food right at the edge: it must never leave the arena,
// while the computer snakes come and go around it.
TEST_F(BotsInMatch, AutopilotPlaysALongMatchInsideTheArena) {
    const double R = g->state.gameRadius;
    g->world.emptyWorld();
    putPlayer(R + g->state.gameRadius98 - 2500, R);
    g->world.setSector(g->world.newFood(R + g->state.gameRadius98 - 10, R, 10, false, 0));
    // Outside a match nothing collides: this is about where the autopilot steers, and the
    // computer snakes' births and removals around a moving player.
    g->single_player = false;

    double lastStep = 0;
    size_t most = 0;
    double farthest = 0;
    for (int frame = 0; frame < 60 * 120; ++frame) {
        clock.advance(1000.0 / 60);
        g->advanceClock();
        if (g->currentTime - g->lcfsbtm > 1500) {
            g->lcfsbtm = g->currentTime;
            g->bots.removeFar();
        }
        if (g->currentTime - lastStep > 100) {
            lastStep = g->currentTime;
            g->bots.birth();
            g->bots.steer();
            g->bots.autopilot(*player);
        }
        g->world.updateSpeeds();
        g->world.stepSnakes();
        g->renderer.cameraStep();
        const double fromCentre = std::hypot(player->xx - R, player->yy - R);
        ASSERT_LT(fromCentre, g->state.gameRadius98) << "frame " << frame;
        farthest = std::max(farthest, fromCentre);
        most = std::max(most, g->state.snakes.size());
    }
    EXPECT_GT(farthest, g->state.gameRadius98 - 1500); // it did go for the food past the turning line
    EXPECT_GE(most, 10u);
    EXPECT_LE(most, 15u);
}

} // namespace kv
