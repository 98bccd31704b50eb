#include "game/world/WorldFixture.h"

#include <algorithm>
#include <array>
#include <vector>

namespace kv {

using test::WorldFixture;

TEST_F(WorldFixture, FullBoostAtTheLargestFrameFactorLaysAtMostOnePointPerFrame) {
    Snake& s = addSnake(1, 2);
    s.xx = s.pts.back()->xx; // the head sits on its newest point
    s.sp = 14;
    vfr = 7.8;
    const double x0 = s.xx;
    world.stepSnakes();
    EXPECT_NEAR(s.xx - x0, 27.3, 1e-9);
    EXPECT_EQ(s.pts.size(), 2u);
    EXPECT_NEAR(s.chl, 27.3 / 42, 1e-12);
    world.stepSnakes();
    EXPECT_EQ(s.pts.size(), 3u);
    EXPECT_EQ(s.chl, 0);
    // However fast, a frame never advances more than one spacing.
    s.sp = 1000;
    const double x1 = s.xx;
    world.stepSnakes();
    EXPECT_DOUBLE_EQ(s.xx - x1, 42);
    EXPECT_EQ(s.pts.size(), 4u);
}

TEST_F(WorldFixture, ANewPointTurnsGrowthIntoLengthOrRetiresTheTail) {
    Snake& s = addSnake(1, 5);
    s.fam = 1.25;
    s.xx = s.pts.back()->xx + 41.9; // the next step crosses 42 from the newest point
    world.stepSnakes();
    EXPECT_EQ(s.sct, 6);
    EXPECT_NEAR(s.fam, 0.25, 1e-12);
    EXPECT_EQ(s.pts.size(), 6u);
    EXPECT_FALSE(s.pts[0]->dying);
    const SnakePoint& laid = *s.pts.back();
    EXPECT_EQ(laid.xx, s.xx);
    EXPECT_NEAR(laid.ebx, 41.9 + st.normalSpeed1 * vfr / 4, 1e-9);
    EXPECT_EQ(s.ehl, 0);

    s.xx = laid.xx + 41.9;
    world.stepSnakes();
    EXPECT_EQ(s.sct, 6);
    EXPECT_EQ(s.pts.size(), 7u);
    EXPECT_TRUE(s.pts[0]->dying);
    EXPECT_FALSE(s.pts[1]->dying);
}

TEST_F(WorldFixture, TighteningPacksAStraightBodyAndEasesItsDrawing) {
    Snake& s = addSnake(1, 30);
    s.iiv = true;
    for (int f = 0; f < 600; ++f) world.stepSnakes();
    // Old points settle at about 24 apart; the newest ones are still at full spacing.
    for (size_t i = 1; i + 6 < s.pts.size(); ++i)
        EXPECT_NEAR(s.pts[i]->xx - s.pts[i - 1]->xx, 24.9, 0.5) << i;
    EXPECT_GT(s.pts.back()->xx - s.pts[s.pts.size() - 2]->xx, 42);

    // When a point is laid the older points jump forwards, but they are drawn gliding.
    std::vector<double> drawn, placed;
    for (auto& p : s.pts) {
        drawn.push_back(p->xx + p->fx);
        placed.push_back(p->xx);
    }
    world.stepSnakes();
    while (s.chl != 0) {
        for (size_t i = 0; i < s.pts.size(); ++i) {
            drawn[i] = s.pts[i]->xx + s.pts[i]->fx;
            placed[i] = s.pts[i]->xx;
        }
        world.stepSnakes();
    }
    double jump = 0, glide = 0;
    for (size_t i = 0; i + 3 < s.pts.size(); ++i) {
        jump = std::max(jump, s.pts[i]->xx - placed[i]);
        glide = std::max(glide, s.pts[i]->xx + s.pts[i]->fx - drawn[i]);
        EXPECT_GT(s.pts[i]->eiu, 0) << i;
    }
    EXPECT_GT(jump, 9);
    EXPECT_LT(glide, 0.2 * jump);
}

TEST_F(WorldFixture, TighteningPullsEachOlderPointTowardsItsMovedNeighbour) {
    Snake& s = addSnake(1, 9);
    s.xx = s.pts.back()->xx + 41.9;
    std::vector<double> x;
    for (auto& p : s.pts) x.push_back(p->xx);
    world.stepSnakes(); // lays point 10; the anchor is point 7, the third from the end
    const double f[] = {0.1075, 0.215, 0.3225, 0.43, 0.43, 0.43, 0.43};
    double anchor = x[7];
    for (int i = 6; i >= 0; --i) {
        const double moved = x[static_cast<size_t>(i)] + (anchor - x[static_cast<size_t>(i)]) * f[6 - i];
        EXPECT_NEAR(s.pts[static_cast<size_t>(i)]->xx, moved, 1e-9) << i;
        anchor = moved;
    }
    for (size_t i = 7; i < 9; ++i) EXPECT_EQ(s.pts[i]->xx, x[i]);
}

TEST_F(WorldFixture, EasingRecordsAgeOutAfterTheirCurve) {
    Snake& s = addSnake(1, 6);
    SnakePoint& p = *s.pts[2];
    p.addEasing(-10, 4);
    vfrb2 = 5;
    world.stepSnakes();
    EXPECT_NEAR(p.fx, -10 * st.hfas[5], 1e-12);
    EXPECT_NEAR(p.fy, 4 * st.hfas[5], 1e-12);
    p.addEasing(2, 0); // a second record adds to the first
    world.stepSnakes();
    EXPECT_NEAR(p.fx, -10 * st.hfas[10] + 2 * st.hfas[5], 1e-12);
    for (int i = 0; i < 17; ++i) world.stepSnakes(); // the first record reaches age 95
    EXPECT_EQ(p.eiu, 1);
    EXPECT_NEAR(p.fx, 2 * st.hfas[90], 1e-12);
    world.stepSnakes();
    EXPECT_EQ(p.eiu, 0);
    EXPECT_EQ(p.fx, 0);
    EXPECT_EQ(p.fy, 0);

    // In single half-ticks the last age drawn is 91.
    vfrb2 = 1;
    p.addEasing(1, 0);
    for (int i = 0; i < 91; ++i) world.stepSnakes();
    EXPECT_EQ(p.eiu, 1);
    EXPECT_NEAR(p.fx, st.hfas[91], 1e-15);
    world.stepSnakes();
    EXPECT_EQ(p.eiu, 0);
}

TEST_F(WorldFixture, AwayFromTheViewNothingIsEasedOrFaded) {
    Snake& s = addSnake(1, 10);
    s.fam = 0.5;
    world.snl(s);
    for (int f = 0; f < 60; ++f) world.stepSnakes();
    for (auto& p : s.pts) EXPECT_EQ(p->eiu, 0);
    EXPECT_EQ(s.fl, 0);
    EXPECT_EQ(s.fchl, 0);
    EXPECT_EQ(s.cfl, s.tl);
    EXPECT_EQ(s.tsp, 0);
}

TEST_F(WorldFixture, NearTheViewTheDrawnSpeedAndLengthFollow) {
    Snake& s = addSnake(1, 10);
    s.iiv = true;
    s.sp = 14;
    world.stepSnakes();
    EXPECT_NEAR(s.tsp, 0.3 * vfr, 1e-12);
    for (int f = 0; f < 30; ++f) world.stepSnakes();
    EXPECT_EQ(s.tsp, 14);
    EXPECT_GT(s.sfr, 0);
    s.fam = 0.8;
    world.snl(s);
    world.stepSnakes();
    EXPECT_LT(s.cfl, s.tl);
    EXPECT_GT(s.cfl, s.tl - 0.8);

    // Laying a point restarts the head's way, but its drawn value carries on from where it was.
    // Outside a match, so that the second snake laid on the first one's spot does not collide.
    single_player = false;
    Snake& fresh = addSnake(2, 4);
    fresh.iiv = true;
    fresh.xx = fresh.pts.back()->xx + 40;
    fresh.chl = 40 / 42.0;
    const double h = fresh.chl + fresh.sp * vfr / 4 / 42;
    world.stepSnakes();
    EXPECT_EQ(fresh.chl, 0);
    EXPECT_NEAR(fresh.fchl, h - 1, 0.01);
}

TEST_F(WorldFixture, FadedPointsGoBackToThePool) {
    Snake& s = addSnake(1, 6);
    s.pts[0]->dying = true;
    s.pts[1]->dying = true;
    s.pts[1]->da = 0.5;
    s.sct = 4;
    SnakePoint* first = s.pts[0].get();
    SnakePoint* second = s.pts[1].get();
    s.xx = s.pts.back()->xx; // no new points in the way
    s.sp = 0;
    const int steps = static_cast<int>(0.5 / (0.0015 * vfr)) + 1;
    for (int i = 0; i < steps - 1; ++i) world.stepSnakes();
    EXPECT_EQ(s.pts.size(), 6u); // at a fade just under 1 the point is still drawn
    world.stepSnakes();
    ASSERT_EQ(s.pts.size(), 5u);
    EXPECT_EQ(s.pts[0].get(), first);
    EXPECT_EQ(st.points_dp.end_pos, 1);
    EXPECT_FALSE(second->dying);
    for (int i = 0; i < steps; ++i) world.stepSnakes();
    EXPECT_EQ(s.pts.size(), 4u);
    EXPECT_EQ(st.points_dp.end_pos, 2);
    EXPECT_EQ(world.takePoint(0, 0, 0, 0).get(), first);
    EXPECT_EQ(s.sct, 4);
}

TEST_F(WorldFixture, DeadSnakesFadeOutAndLeaveWithoutPoolingTheirPoints) {
    Snake& other = addSnake(2, 3);
    Snake& s = addSnake(1, 3);
    st.snake = st.snakes[0];
    s.dead = true;
    const double x = s.xx;
    for (int f = 0; f < 18; ++f) world.stepSnakes();
    EXPECT_EQ(s.xx, x);
    EXPECT_EQ(st.snakes.size(), 2u);
    world.stepSnakes(); // 19 x 0.054 passes 1
    ASSERT_EQ(st.snakes.size(), 1u);
    EXPECT_EQ(st.snakes[0].get(), &other);
    EXPECT_EQ(st.points_dp.end_pos, 0);
    EXPECT_EQ(st.snake->pts.size(), 3u); // the player's dead snake is kept until the reset
    EXPECT_GT(other.alive_amt, 0);
}

TEST_F(WorldFixture, NewSnakesFadeIn) {
    Snake& s = addSnake(1, 3);
    world.stepSnakes();
    EXPECT_NEAR(s.alive_amt, 0.015 * vfr, 1e-12);
    for (int f = 0; f < 30; ++f) world.stepSnakes();
    EXPECT_EQ(s.alive_amt, 1);
}

TEST_F(WorldFixture, DrawnHeadAngleTurnsAtTheSkinRateTowardsTheBody) {
    struct Case {
        double side;
        int edir;
    };
    for (Case c : {Case{30, 2}, Case{-30, 1}}) {
        Snake& s = addSnake(1, 3, 0.0);
        s.sp = 0;
        s.ehang = 0;
        s.yy += c.side; // head off to the side of the newest point
        const double want = std::atan2(c.side, 42);
        world.stepSnakes();
        EXPECT_NEAR(s.wehang, want, 1e-9);
        EXPECT_EQ(s.edir, c.edir);
        EXPECT_NEAR(World::angleDifference(s.ehang, 0), (c.edir == 2 ? 1 : -1) * s.easp * vfr, 1e-12);
        for (int f = 0; f < 5; ++f) world.stepSnakes();
        EXPECT_EQ(s.ehang, s.wehang);
        EXPECT_EQ(s.edir, 0);
    }
}

TEST_F(WorldFixture, PlayersNameFadesAfterFiveHundredTicks) {
    addSnake(1, 2);
    st.snake = st.snakes[0];
    vfrb = 3;
    vfr = 3;
    for (int f = 0; f < 167; ++f) world.fadeName();
    EXPECT_EQ(st.snake->fnfr, 501);
    EXPECT_NEAR(st.snake->na, 1 - 0.003, 1e-12);
    for (int f = 0; f < 400; ++f) world.fadeName();
    EXPECT_EQ(st.snake->na, 0);
    const int ticks = st.snake->fnfr;
    world.fadeName();
    EXPECT_EQ(st.snake->fnfr, ticks);
}


namespace {

// The box of a snake's head and all its points, measured one value at a time.
std::array<double, 4> boxOf(const Snake& s) {
    std::array<double, 4> box{s.xx, s.yy, s.xx, s.yy};
    for (const auto& p : s.pts) {
        box[0] = std::min(box[0], p->xx);
        box[1] = std::min(box[1], p->yy);
        box[2] = std::max(box[2], p->xx);
        box[3] = std::max(box[3], p->yy);
    }
    return box;
}

std::array<double, 4> boundsOf(const Snake& s) { return {s.bx1, s.by1, s.bx2, s.by2}; }

} // namespace

// Each side of the box comes from a different place: the head, a fading tail point, a point
// pushed out sideways; the step and a measure from scratch agree with it to the bit.
TEST_F(WorldFixture, BoundsHoldTheHeadAndEveryPointStillThere) {
    single_player = false; // the two bodies cross
    Snake& s = addSnake(1, 8, 0.3);
    s.pts[0]->dying = true;
    s.pts[0]->yy -= 100.125;
    s.pts[4]->yy += 60.0625;
    s.pts[5]->xx -= 1e-9;
    s.sct = 7;
    Snake& other = addSnake(2, 3, -2.5);
    for (int f = 0; f < 30; ++f) {
        world.stepSnakes();
        for (const Snake* k : {&s, &other}) ASSERT_EQ(boundsOf(*k), boxOf(*k)) << f;
    }
    EXPECT_EQ(s.by1, s.pts[0]->yy);
    s.pts[3]->xx = -5;
    world.measureBodies();
    EXPECT_EQ(boundsOf(s), boxOf(s));
    EXPECT_EQ(s.bx1, -5);
}

} // namespace kv
