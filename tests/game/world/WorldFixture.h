#pragma once

#include "game/world/World.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kv::test {

// A world on its own: frame-clock fields held here and set by each test, tables built, the
// match's constants in place.
struct WorldFixture : ::testing::Test {
    WorldState st;
    double currentTime = 100000;
    double vfr = 2.7;
    int vfrb = 2;
    int vfrb2 = 5;
    bool single_player = true;
    bool choosing_skin = false;
    double bsep = 8.5;
    Random random{7};
    World world{st, WorldLinks{currentTime, vfr, vfrb, vfrb2, single_player, choosing_skin, bsep}, random};

    WorldFixture() {
        world.buildTables();
        world.buildLookupTables();
        st.gameRadius = 21600;
        st.gameRadius98 = 21168;
        st.sector_size = 450;
        st.normalSpeed1 = 5.39;
        st.normalSpeed2 = 0.4;
        st.normalSpeed3 = 14;
        world.setMscps(411);
    }

    // A snake at the arena centre heading along `angle`, with `n` points laid behind it 42
    // apart (oldest farthest), set up as a match sets up the player's snake.
    Snake& addSnake(int id, int n, double angle = 0) {
        const double x = st.gameRadius, y = st.gameRadius;
        const double ex = -42 * std::cos(angle), ey = -42 * std::sin(angle);
        SnakePoints pts;
        for (int i = n; i >= 1; --i) pts.push_back(world.takePoint(x + ex * i, y + ey * i, -ex, -ey));
        auto s = world.newSnake(id, x, y, 39, angle, std::move(pts));
        s->wang = angle;
        s->sp = st.normalSpeed1;
        s->spang = std::min(1.0, s->sp / st.spangdv);
        world.updateSize(*s);
        s->sep = s->wsep;
        world.snl(*s);
        return *s;
    }
};

} // namespace kv::test
