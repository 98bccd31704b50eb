#pragma once

#include "game/bots/Bots.h"
#include "game/logic/LogicFixture.h"
#include "support/Snakes.h"

#include <algorithm>
#include <memory>

namespace kv::test {

// A controller in a match (its constants set, no menu) with the player's snake at the arena
// centre and the computer snakes' operations at hand. Tests set the clock field directly.
struct BotsFixture : LogicFixture {
    std::unique_ptr<Bots> bots;
    Snake* player = nullptr;

    void SetUp() override {
        LogicFixture::SetUp();
        build();
        Logic& g = *logic;
        g.world.useMatchConstants();
        g.single_player = g.playing = true;
        g.currentTime = 100000;
        bots = std::make_unique<Bots>(g);
        player = &addSnake(1, 2, g.gameRadius, g.gameRadius, 0);
        g.snake = g.snakes.front();
    }

    // A snake whose head is at (x, y) heading along `angle`, with n points laid behind it 42
    // apart (the farthest the oldest).
    Snake& addSnake(int id, int n, double x, double y, double angle) {
        Logic& g = *logic;
        auto s = snakeOfPoints(g.world, id, n, x, y, angle, 0);
        s->sp = g.normalSpeed1;
        s->spang = std::min(1.0, s->sp / g.spangdv);
        return *s;
    }

    // The newest body point of a snake.
    static const SnakePoint& newest(const Snake& s) { return *s.pts.back(); }
};

} // namespace kv::test
