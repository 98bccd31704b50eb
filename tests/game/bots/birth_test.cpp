#include "game/bots/BotsFixture.h"

#include <algorithm>
#include <cmath>

namespace kv {

using test::BotsFixture;

TEST(BotPoints, GrowWithThePlayersLength) {
    struct Case {
        int score;
        int least, most;
    };
    const double top = std::nextafter(1.0, 0.0);
    for (Case c : {Case{10, 2, 101}, Case{2000, 2, 101}, Case{2001, 3, 112}, Case{5000, 3, 112},
                   Case{5001, 4, 133}, Case{7000, 4, 133}, Case{7001, 4, 153}, Case{20000, 4, 153},
                   Case{20001, 8, 177}, Case{100000, 8, 177}, Case{100001, 13, 202}}) {
        EXPECT_EQ(botPoints(c.score, 0), c.least) << c.score;
        EXPECT_EQ(botPoints(c.score, top), c.most) << c.score;
    }
    // Squared: half of the draws give at most a quarter of the extra points.
    EXPECT_EQ(botPoints(10, 0.5), 2 + 25);
}

// Every birth over a long run, around a small player at the centre, a player of length 2029 and
// a player next to the arena edge: attempts at least 800 ms apart, never more than 15 snakes,
// every body inside the arena and clear of other bodies, facing back towards the player.
TEST_F(BotsFixture, BirthsAreSpacedCappedAndClearOfEdgeAndBodies) {
    struct Case {
        const char* name;
        int playerPoints;
        double fromCentre;
        int least, most;
        int steps;
    };
    for (Case c : {Case{"small", 2, 0, 2, 101, 600}, Case{"long", 100, 0, 3, 112, 600},
                   Case{"edge", 2, 20868, 2, 101, 3000}}) {
        SCOPED_TRACE(c.name);
        world.emptyWorld();
        bots.last_fake_snake_creation_tm = 0;
        player = &addSnake(1, c.playerPoints, st.gameRadius + c.fromCentre, st.gameRadius, 0);
        st.snake = st.snakes.front();
        ASSERT_GT(world.lengthScore(*player), c.playerPoints == 2 ? 0 : 2000);

        double lastAttempt = 0;
        int born = 0, failed = 0;
        for (int step = 0; step < c.steps; ++step) {
            currentTime += 100;
            const size_t before = st.snakes.size();
            bots.birth();
            ASSERT_LE(st.snakes.size(), 15u);
            if (bots.last_fake_snake_creation_tm != lastAttempt) {
                if (lastAttempt != 0) {
                    EXPECT_GT(bots.last_fake_snake_creation_tm - lastAttempt, 800);
                }
                lastAttempt = bots.last_fake_snake_creation_tm;
                if (st.snakes.size() == before) ++failed;
            }
            if (st.snakes.size() == before) continue;
            ++born;
            const Snake& s = *st.snakes.front();
            EXPECT_EQ(st.os.at(s.id).get(), &s);
            EXPECT_GE(s.sct, c.least);
            EXPECT_LE(s.sct, c.most);
            EXPECT_GE(s.cowardice, 126);
            EXPECT_LT(s.cowardice, 462);
            EXPECT_NE(std::find(fake_names.begin(), fake_names.end(), s.nick), fake_names.end());
            EXPECT_NEAR(std::hypot(s.xx - player->xx, s.yy - player->yy), 1200, 1.5);
            const double back = std::atan2(player->yy - s.yy, player->xx - s.xx);
            EXPECT_LE(std::abs(World::angleDifference(s.ang, back)), 0.45 + 0.002);
            EXPECT_EQ(s.wang, s.ang);
            for (const auto& p : s.pts) {
                EXPECT_LE(std::hypot(p->xx - st.gameRadius, p->yy - st.gameRadius), st.gameRadius98);
                for (size_t k = 1; k < st.snakes.size(); ++k)
                    for (const auto& q : st.snakes[k]->pts)
                        EXPECT_FALSE(std::abs(p->xx - q->xx) < 160 && std::abs(p->yy - q->yy) < 160);
            }
            // The farthest point laid is the oldest.
            EXPECT_GT(std::hypot(s.pts.front()->xx - s.xx, s.pts.front()->yy - s.yy),
                      std::hypot(s.pts.back()->xx - s.xx, s.pts.back()->yy - s.yy));
        }
        EXPECT_EQ(st.snakes.size(), 15u);
        EXPECT_GE(born, 14);
        if (c.fromCentre > 0) {
            EXPECT_GT(failed, 0);
        }
    }
}

// A body all around the birth ring: every attempt is abandoned, and attempts stay 800 ms apart.
TEST_F(BotsFixture, BirthNextToABodyIsAbandoned) {
    SnakePoints fence;
    for (int i = 0; i < 80; ++i) {
        const double a = i * WorldState::pi2 / 80;
        fence.push_back(world.takePoint(player->xx + std::cos(a) * 1240, player->yy + std::sin(a) * 1240, 0, 0));
    }
    world.newSnake(77, player->xx, player->yy - 1240, 0, 0, std::move(fence));
    int attempts = 0;
    double lastAttempt = -1;
    for (int step = 0; step < 100; ++step) {
        currentTime += 100;
        bots.birth();
        if (bots.last_fake_snake_creation_tm != lastAttempt) ++attempts;
        lastAttempt = bots.last_fake_snake_creation_tm;
    }
    EXPECT_EQ(attempts, 100 / 9 + 1);
    EXPECT_EQ(st.snakes.size(), 2u);
}

TEST_F(BotsFixture, NoBirthWithoutAFreeId) {
    for (int id = 10; id <= 65009; ++id) st.os[id] = st.snake;
    bots.birth();
    EXPECT_EQ(bots.last_fake_snake_creation_tm, currentTime);
    EXPECT_EQ(st.snakes.size(), 1u);
}

} // namespace kv
