#pragma once

#include "game/bots/Bots.h"
#include "game/world/WorldFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace kv::test {

// The computer snakes over a world of their own, with no controller: the names and the far box
// they read are held here, the clock by the world's fixture, and the player's snake is at the
// arena centre heading along x. Tests set the fields directly.
struct BotsFixture : WorldFixture {
    std::vector<std::string> fake_names{"Ada", "Bo", "Cyd", "Dee", "Eli"};
    double spx1 = 0, spy1 = 0, spx2 = 0, spy2 = 0;
    Bots bots{st, world, BotLinks{currentTime, fake_names, spx1, spy1, spx2, spy2}, random};
    Snake* player = nullptr;

    BotsFixture() {
        player = &addSnake(1, 2, st.gameRadius, st.gameRadius, 0);
        st.snake = st.snakes.front();
    }

    // A snake whose head is at (x, y) heading along `angle`, with n points laid behind it 42
    // apart (the farthest the oldest).
    Snake& addSnake(int id, int n, double x, double y, double angle) {
        auto s = snakeOfPoints(world, id, n, x, y, angle, 0);
        s->sp = st.normalSpeed1;
        s->spang = std::min(1.0, s->sp / st.spangdv);
        return *s;
    }

    // The newest body point of a snake.
    static const SnakePoint& newest(const Snake& s) { return *s.pts.back(); }
};

} // namespace kv::test
