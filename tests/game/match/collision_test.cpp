#include "game/world/WorldFixture.h"

#include <cmath>

namespace kv {

namespace {

// A world in a match with snakes laid where a test wants them: `n` points 42 apart straight
// behind the head, the oldest farthest.
struct CollisionWorld : test::WorldFixture {
    const double c = st.gameRadius; // arena centre in both axes

    Snake& lay(int id, double x, double y, double angle, int n) {
        auto s = test::snakeOfPoints(world, id, n, x, y, angle, 39);
        s->sp = st.normalSpeed1;
        s->spang = std::min(1.0, s->sp / st.spangdv);
        s->sep = s->wsep;
        world.snl(*s);
        return *s;
    }
    // Puts the head so that its tip is at (x, y) and came from (x - back, y) along +x.
    static void tipAt(Snake& s, double x, double y, double back) {
        s.ang = s.wang = 0;
        s.xx = x - 14.5 * s.sc;
        s.yy = y;
        s.ltipx = x - back;
        s.ltipy = y;
        s.hlt = true;
    }
    int pellets() const { return st.totalFoods + 1; }
};

TEST_F(CollisionWorld, ACollidedTenPointSnakeLeavesTwentyFastGrowingPellets) {
    // A long body across the path of the ten-point snake, and another snake close by.
    lay(2, c + 60, c + 200, WorldState::pih, 12);
    lay(3, c - 100, c - 60, WorldState::pi1, 6);
    Snake& s = lay(1, c - 40, c, 0, 10);
    std::shared_ptr<Snake> keep = st.snakes.front();

    for (int frame = 0; frame < 40 && !s.dead; ++frame) world.stepSnakes();

    ASSERT_TRUE(s.dead);
    EXPECT_EQ(s.id, -1234);
    EXPECT_FALSE(st.os.contains(1));
    EXPECT_TRUE(st.os.contains(2) && st.os.contains(3));
    EXPECT_FALSE(s.collided);
    EXPECT_EQ(s.edir, 0);
    ASSERT_EQ(pellets(), 20);
    for (int i = 0; i < pellets(); ++i) {
        const Food& f = *st.foods[static_cast<size_t>(i)];
        EXPECT_EQ(f.sz, 8);
        EXPECT_EQ(f.rsp, 2);
        EXPECT_LT(f.cv, 8);
        EXPECT_EQ(f.sx, static_cast<int>(f.xx / 450));
        EXPECT_EQ(f.sy, static_cast<int>(f.yy / 450));
        // Scattered by at most half a head's width around the body, which lies along y = c.
        EXPECT_LE(std::abs(f.yy - c), s.lsz / 2);
    }
    EXPECT_FALSE(st.os.at(2)->dead || st.os.at(3)->dead); // the others live on
}

TEST_F(CollisionWorld, TheTipPathCrossingALiveBodyKillsButADeadBodyIsNoObstacle) {
    for (const bool otherDead : {false, true}) {
        st.snakes.clear();
        st.os.clear();
        st.totalFoods = -1;
        Snake& o = lay(2, c, c + 200, WorldState::pih, 9); // body along x = c, y in [c - 178, c + 200]
        o.dead = otherDead;
        Snake& s = lay(1, c - 40, c, 0, 3);
        // Halfway between two points, too far from both for the near test; only the tip path
        // lengthened by the other's half width reaches x = c.
        tipAt(s, c - 2, c + 11, 6);

        world.testCollision(s);

        EXPECT_EQ(s.dead, !otherDead) << "other snake dead: " << otherDead;
        EXPECT_EQ(pellets(), otherDead ? 0 : 6);
        EXPECT_DOUBLE_EQ(s.ltipx, c - 2); // the tip is recorded for the next step
    }
}

TEST_F(CollisionWorld, AnotherSnakesHeadCountsFromItsTipBackToItsCentre) {
    struct Case {
        double dy; // where the tip path passes, from the other head's centre
        bool dies;
    };
    for (const Case k : {Case{12, true}, Case{-12, false}, Case{16, false}, Case{14, true}}) {
        st.snakes.clear();
        st.os.clear();
        lay(2, c, c, WorldState::pih, 0); // a bare head heading +y: tip at (c, c + 14.5)
        Snake& s = lay(1, c - 200, c, 0, 2);
        tipAt(s, c - 10, c + k.dy, 2); // ends 10 short of the other head's line

        world.testCollision(s);

        EXPECT_EQ(s.dead, k.dies) << "passing at dy " << k.dy;
    }
}

TEST_F(CollisionWorld, ATipEndingOnAPointKillsWithoutCrossing) {
    Snake& o = lay(2, c, c + 200, WorldState::pih, 9);
    Snake& s = lay(1, c - 200, c, 0, 2);
    // Parallel to the body, 5 beside it: nothing crosses, but the tip ends 5 from one of its points.
    const SnakePoint& p = *o.pts[3];
    s.ang = s.wang = WorldState::pih;
    s.xx = p.xx - 5;
    s.yy = p.yy - 14.5;
    s.ltipx = p.xx - 5;
    s.ltipy = p.yy - 2;
    world.testCollision(s);
    EXPECT_TRUE(s.dead);
}

// A snake tested before another in a frame meets that one's body where its earlier steps took
// it, far from where it was born.
TEST_F(CollisionWorld, TheTestFindsABodyWhereItsStepsTookIt) {
    Snake& s = lay(1, c - 3000, c, WorldState::pih, 2); // older: tested first in every frame
    s.sp = 0;                                           // and waiting where it is
    Snake& o = lay(2, c, c, 0, 5);
    for (int frame = 0; frame < 80; ++frame) world.stepSnakes();
    ASSERT_FALSE(s.dead || o.dead);
    const SnakePoint& p = *o.pts.back();
    ASSERT_GT(p.xx, c + 150) << "the newest point lies well past the body the snake was born with";

    // The tip, heading up, ends 5 beside that point.
    s.xx = p.xx - 5;
    s.yy = p.yy - 14.5;
    s.ltipx = s.xx;
    s.ltipy = p.yy - 1;
    world.stepSnakes();
    EXPECT_TRUE(s.dead);
}

TEST_F(CollisionWorld, LeavingTheArenaKillsWithoutFoodAndEndsTheMatchForThePlayer) {
    int ended = 0;
    world.playerDied = [&ended] { ++ended; };
    struct Case {
        double distance;
        bool player;
        bool dies;
    };
    for (const Case k : {Case{21167.5, true, false}, Case{21168.5, false, true}, Case{21168.5, true, true}}) {
        st.snakes.clear();
        st.os.clear();
        ended = 0;
        Snake& s = lay(1, c + k.distance * 0.6, c + k.distance * 0.8, 0.3, 10);
        st.snake = k.player ? st.snakes.front() : nullptr;

        world.testCollision(s);

        EXPECT_EQ(s.dead, k.dies) << k.distance;
        EXPECT_EQ(pellets(), 0);
        EXPECT_EQ(ended, k.dies && k.player ? 1 : 0) << k.distance;
    }
}

} // namespace

} // namespace kv
