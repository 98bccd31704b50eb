/*
 * Checks how headings are compared, chosen and turned through, on a world built by WorldFixture.
 * The path runs from a control point through steerPlayer to steerTowards, which stores a wanted
 * heading in wang and a turning side in dir, and then to stepSnakes, which moves ang until it
 * meets wang. The tests set fields of the shared st directly, so each case must reset the ones an
 * earlier case changed.
 */
#include "game/world/WorldFixture.h"

#include <numbers>

namespace kv {

using test::WorldFixture;

namespace {
constexpr double pi = std::numbers::pi;
}

TEST_F(WorldFixture, SignedAngleDifferenceLiesInMinusPiToPi) {
    struct Case {
        double a, b, d;
    };
    // The result is a minus b, moved by whole turns into the range above -pi up to and including
    // pi. Thus 0.1 - (2 pi - 0.1) = 0.2 - 2 pi becomes 0.2. Both pi and -pi come out as +pi, so a
    // half turn has one sign.
    for (Case c : {Case{pi, 0, pi}, Case{0, pi, pi}, Case{-pi, 0, pi}, Case{0.1, 2 * pi - 0.1, 0.2},
                   Case{2 * pi - 0.1, 0.1, -0.2}, Case{3 * pi + 0.5, 0, -pi + 0.5}, Case{-7, 0, -7 + 2 * pi}, Case{1, 1, 0}}) {
        EXPECT_NEAR(World::angleDifference(c.a, c.b), c.d, 1e-9) << c.a << " - " << c.b;
    }
    // The lower bound is strict because -pi itself must come out as +pi; the upper one allows for
    // rounding.
    for (double a = -10; a < 10; a += 0.37) {
        const double d = World::angleDifference(a, 1.3);
        EXPECT_GT(d, -pi);
        EXPECT_LE(d, WorldState::pi1 + 1e-9);
    }
}

TEST_F(WorldFixture, TurningRuleChoosesTheShorterSideAndOppositeTurnsToLargerAngles) {
    Snake& s = addSnake(1, 2, 1.0);
    struct Case {
        double target;
        int dir;
        double wang;
    };
    // The snake's ang is 1.0. A target half a turn away is a tie and gives dir 2, the side of
    // larger angles. The target -0.5 lies 1.5 below, so dir is 1 and wang is stored as 2 pi - 0.5.
    for (Case c : {Case{1.0 + pi, 2, 1.0 + pi}, Case{1.5, 2, 1.5}, Case{0.5, 1, 0.5}, Case{-0.5, 1, 2 * pi - 0.5},
                   Case{1.0 + 2 * pi + 0.2, 2, 1.2}}) {
        s.dir = 0;
        s.wang = 1.0;
        world.steerTowards(s, c.target);
        EXPECT_EQ(s.dir, c.dir) << c.target;
        EXPECT_NEAR(s.wang, c.wang, 1e-9) << c.target;
    }
    s.dir = 0;
    s.wang = 1.0;
    world.steerTowards(s, 1.0);
    EXPECT_EQ(s.dir, 0);
}

TEST_F(WorldFixture, ATinyNegativeTargetStaysBelowAFullTurn) {
    Snake& s = addSnake(1, 2, 3.0);
    // Adding a full turn to -1e-17 rounds to exactly 2 pi in a double, which would fall outside
    // the half-open range that wang keeps.
    world.steerTowards(s, -1e-17);
    EXPECT_GE(s.wang, 0);
    EXPECT_LT(s.wang, WorldState::pi2);
}

TEST_F(WorldFixture, PlayerSteeringFollowsTheControlMode) {
    Snake& s = addSnake(1, 2, 0.0);
    st.snake = st.snakes[0];
    struct Case {
        int mode;
        double xm, ym;
        double wang; // negative: the course is kept
    };
    st.twang = 2.0;
    st.jsx = -100;
    st.jsy = 50;
    // Mode 1 measures from the origin and needs more than 16 units: (10, 10) is about 14.1 away
    // and keeps the course, (12, 12) is about 17 away and steers. Exactly 16 still keeps it. Mode
    // 2 takes twang, and mode 3 measures from (jsx, jsy), so (-100, 80) is 30 straight along y,
    // giving pi / 2.
    for (Case c : {Case{1, 10, 10, -1}, Case{1, 12, 12, pi / 4}, Case{1, 0, -16.1, 1.5 * pi}, Case{1, 0, 16, -1},
                   Case{2, 30, 30, 2.0}, Case{3, -100, 80, pi / 2}, Case{3, -130, 50, pi}}) {
        st.control_mode = static_cast<ControlMode>(c.mode);
        s.wang = 0.3;
        s.dir = 0;
        // Values unlike any case's point make each point count as moved. They must be replaced
        // even when the course is kept.
        st.lsxm = st.lsym = 999;
        st.xm = c.xm;
        st.ym = c.ym;
        world.steerPlayer();
        EXPECT_NEAR(s.wang, c.wang < 0 ? 0.3 : c.wang, 1e-9) << "mode " << c.mode << " at " << c.xm << "," << c.ym;
        EXPECT_EQ(st.lsxm, c.xm);
        EXPECT_EQ(st.lsym, c.ym);
    }
}

TEST_F(WorldFixture, PlayerSteeringWaitsForTheSteeringPointToMove) {
    Snake& s = addSnake(1, 2, 0.0);
    st.snake = st.snakes[0];
    st.control_mode = ControlMode::classic;
    st.xm = st.lsxm = 100;
    st.ym = st.lsym = 0;
    s.wang = 1.0;
    world.steerPlayer();
    EXPECT_EQ(s.wang, 1.0);
    // A change in one coordinate is enough: the point is now (100, 100), which is pi / 4.
    st.ym = 100;
    world.steerPlayer();
    EXPECT_NEAR(s.wang, pi / 4, 1e-12);
}

TEST_F(WorldFixture, BoostRequestsReachThePlayersSnakeOnlyInAMatch) {
    Snake& s = addSnake(1, 2);
    st.snake = st.snakes[0];
    world.setAcceleration(true);
    EXPECT_TRUE(st.snake_wmd);
    EXPECT_TRUE(s.accelerating);

    single_player = false;
    world.setAcceleration(false);
    EXPECT_FALSE(st.snake_wmd);
    EXPECT_TRUE(s.accelerating);

    // Turned back on so that choosing_skin alone holds the request away from the snake; snake_wmd
    // still records it.
    single_player = true;
    choosing_skin = true;
    world.setAcceleration(false);
    EXPECT_TRUE(s.accelerating);
    EXPECT_FALSE(st.snake_wmd);
}

TEST_F(WorldFixture, SnakeTurnsAtItsRateAndStopsAtTheTarget) {
    Snake& s = addSnake(1, 2, 0.0);
    vfr = 2.7;
    world.steerTowards(s, 0.5);
    const double m = st.mamu * vfr * s.scang * s.spang;
    world.stepSnakes();
    EXPECT_NEAR(s.ang, m, 1e-12);
    EXPECT_EQ(s.dir, 2);
    // Twenty steps are more than the turn needs, so landing on 0.5 shows that the last step is cut
    // to the target, with dir cleared.
    for (int i = 0; i < 20; ++i) world.stepSnakes();
    EXPECT_DOUBLE_EQ(s.ang, 0.5);
    EXPECT_EQ(s.dir, 0);

    world.steerTowards(s, -0.2); // through zero, towards smaller angles
    EXPECT_EQ(s.dir, 1);
    for (int i = 0; i < 20; ++i) world.stepSnakes();
    EXPECT_NEAR(s.ang, 2 * pi - 0.2, 1e-9);
    EXPECT_EQ(s.dir, 0);
}

} // namespace kv
