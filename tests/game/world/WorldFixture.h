#pragma once

#include "game/world/World.h"
#include "support/Snakes.h"

#include <gtest/gtest.h>

#include <algorithm>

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
        world.useMatchConstants();
    }

    // A snake at the arena centre heading along `angle`, with `n` points laid behind it 42
    // apart (oldest farthest), set up as a match sets up the player's snake.
    Snake& addSnake(int id, int n, double angle = 0) {
        auto s = snakeOfPoints(world, id, n, st.gameRadius, st.gameRadius, angle, 39);
        s->sp = st.normalSpeed1;
        s->spang = std::min(1.0, s->sp / st.spangdv);
        s->sep = s->wsep;
        world.snl(*s);
        return *s;
    }
};

} // namespace kv::test
