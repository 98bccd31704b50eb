#pragma once

#include "game/bots/Bots.h"
#include "game/logic/LogicFixture.h"

#include <cmath>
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
        g.gameRadius = 21600;
        g.gameRadius98 = 21168;
        g.sector_size = 450;
        g.normalSpeed1 = 5.39;
        g.normalSpeed2 = 0.4;
        g.normalSpeed3 = 14;
        g.world.setMscps(411);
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
        const double ex = -42 * std::cos(angle), ey = -42 * std::sin(angle);
        SnakePoints pts;
        for (int i = n; i >= 1; --i) pts.push_back(g.world.takePoint(x + ex * i, y + ey * i, -ex, -ey));
        auto s = g.world.newSnake(id, x, y, 0, angle, std::move(pts));
        s->sp = g.normalSpeed1;
        s->spang = std::min(1.0, s->sp / g.spangdv);
        g.world.updateSize(*s);
        return *s;
    }

    // The newest body point of a snake.
    static const SnakePoint& newest(const Snake& s) { return *s.pts.back(); }
};

} // namespace kv::test
