#pragma once

#include "game/leaderboard/Leaderboard.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace kv::test {

// A leaderboard over the length tables of a match, built as the controller builds it.
struct LeaderboardFixture : ::testing::Test {
    WorldState world_state;
    double currentTime = 0, vfr = 0, bsep = 8.5;
    int vfrb = 0, vfrb2 = 0;
    bool single_player = true, choosing_skin = false;
    Random random{11};
    World world{world_state, WorldLinks{currentTime, vfr, vfrb, vfrb2, single_player, choosing_skin, bsep}, random};
    LeaderboardState st;
    bool wumsts = false;
    Leaderboard board{st, world, wumsts, random};

    LeaderboardFixture() {
        world.setMscps(411);
        board.buildNames();
    }

    void reseed(uint64_t seed) { random = Random(seed); }

    void startMatch(const std::string& nick = "me") {
        board.startMatch();
        board.joinPlayer(nick);
    }

    // Made-up entries larger than the player's.
    int largerThanMe() const {
        int n = 0;
        for (const auto& e : st.fake_top)
            if (e != st.fake_me && e->v > st.fake_me->v) ++n;
        return n;
    }
};

} // namespace kv::test
