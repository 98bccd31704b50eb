/*
 * Checks boosting on a snake in a bare world. updateSpeed moves acceleration_amount between 0 and
 * 1 and blends the speed from it, while boostCost spends growth (fam), or a body point once growth
 * runs short, and can drop a pellet at the tail. The tests call the two separately, so cost and
 * speed are checked apart. st.totalFoods is the index of the last pellet: -1 means none, 0 means
 * one.
 */
#include "game/world/WorldFixture.h"

namespace kv {

using test::WorldFixture;

TEST_F(WorldFixture, BoostRampsUpAndDownScaledBySize) {
    struct Case {
        int sct;
        double step; // 1 / (1 + 0.305 (sc - 1))
    };
    // At sct 2 the scale sc is 1, so the step factor is 1; at sct 532 sc is 6 and the factor is 1
    // / 2.525, about 0.396. With vfr 2.7 a frame adds 0.0405 or about 0.016, so the ramp takes 25
    // or 63 frames and 200 reach the clamp in both cases.
    for (Case c : {Case{2, 1}, Case{532, 1 / (1 + 0.305 * 5)}}) {
        Snake& s = addSnake(c.sct, 2);
        s.sct = c.sct;
        world.updateSize(s);
        s.accelerating = true;
        world.updateSpeed(s);
        EXPECT_NEAR(s.acceleration_amount, 0.015 * vfr * c.step, 1e-12) << c.sct;
        EXPECT_NEAR(s.sp, s.normal_speed + (14 - s.normal_speed) * s.acceleration_amount, 1e-12);
        EXPECT_DOUBLE_EQ(s.spang, 1);
        for (int i = 0; i < 200; ++i) world.updateSpeed(s);
        EXPECT_EQ(s.acceleration_amount, 1);
        EXPECT_DOUBLE_EQ(s.sp, 14);

        s.accelerating = false;
        world.updateSpeed(s);
        EXPECT_NEAR(s.acceleration_amount, 1 - 0.02 * vfr * c.step, 1e-12) << c.sct;
        for (int i = 0; i < 200; ++i) world.updateSpeed(s);
        EXPECT_EQ(s.acceleration_amount, 0);
        EXPECT_DOUBLE_EQ(s.sp, s.normal_speed);
    }
}

TEST_F(WorldFixture, SpeedKeepsItsValueBetweenBoosts) {
    Snake& s = addSnake(1, 2);
    s.sp = 5.39; // as a match starts it
    world.updateSpeeds();
    EXPECT_EQ(s.sp, 5.39);

    s.accelerating = true;
    for (int i = 0; i < 100; ++i) world.updateSpeed(s);
    s.accelerating = false;
    for (int i = 0; i < 100; ++i) world.updateSpeed(s);
    EXPECT_DOUBLE_EQ(s.sp, 5.79);
    // Growth after the boost does not change the speed until the next boost.
    s.sct = 108;
    // At 108 points normal_speed becomes 6.19, but with no boost left to wind down updateSpeed
    // leaves sp alone.
    world.updateSize(s);
    world.updateSpeed(s);
    EXPECT_DOUBLE_EQ(s.sp, 5.79);
    EXPECT_DOUBLE_EQ(s.spang, 1);
}

TEST_F(WorldFixture, BoostCostsLengthAndLeavesAPelletAtTheTail) {
    Snake& s = addSnake(1, 10);
    s.accelerating = true;
    const SnakePoint& tail = *s.pts[0];
    world.boostCost(s);
    EXPECT_EQ(s.last_poop_tm, currentTime);
    ASSERT_EQ(st.totalFoods, 0);
    const Food& f = *st.foods[0];
    EXPECT_EQ(f.xx, static_cast<int>(tail.xx));
    EXPECT_EQ(f.yy, static_cast<int>(tail.yy));
    EXPECT_EQ(f.rsp, 2);
    EXPECT_GE(f.sz, 3);
    EXPECT_LT(f.sz, 4);
    EXPECT_LT(f.cv, 9);
    EXPECT_EQ(f.sx, static_cast<int>(f.xx / 450));
    // The cost is paid by turning the tail into a dying point.
    EXPECT_EQ(s.sct, 9);
    EXPECT_TRUE(s.pts[0]->dying);
    EXPECT_FALSE(s.pts[1]->dying);
    // The retired point refills fam to just under 1, and the charge uses the count before the
    // loss, 10. The next charge uses fmlts[9] and fits in what is left, so no second point goes.
    EXPECT_NEAR(s.fam, 0.999999999 - 0.16 * st.fmlts[10], 1e-12);
    EXPECT_NEAR(s.tl, 9 + s.fam, 1e-12);

    world.boostCost(s); // within 150 ms: nothing
    EXPECT_EQ(st.totalFoods, 0);
    currentTime += 151;
    world.boostCost(s);
    EXPECT_EQ(st.totalFoods, 1);
    EXPECT_EQ(s.sct, 9);
    EXPECT_NEAR(s.fam, 0.999999999 - 0.16 * st.fmlts[10] - 0.16 * st.fmlts[9], 1e-12);
}

TEST_F(WorldFixture, ASmallestSnakeStopsBoostingInsteadOfShrinking) {
    struct Case {
        double fam;
        bool drops;
    };
    for (Case c : {Case{0, false}, Case{0.1, false}, Case{0.14, true}}) {
        // A fresh snake each round has its own last_poop_tm, so the 150 ms limit from the round
        // before does not block it.
        Snake& s = addSnake(1, 2);
        s.accelerating = true;
        s.fam = c.fam;
        st.totalFoods = -1;
        world.boostCost(s);
        EXPECT_EQ(st.totalFoods >= 0, c.drops) << c.fam;
        EXPECT_EQ(s.sct, 2);
        EXPECT_EQ(s.fam, 0);
        EXPECT_FALSE(s.accelerating);
        EXPECT_FALSE(s.pts[0]->dying);
    }
    // With growth to spare, boosting goes on and only the growth is spent.
    Snake& s = addSnake(2, 2);
    s.accelerating = true;
    s.fam = 0.5;
    world.boostCost(s);
    EXPECT_TRUE(s.accelerating);
    EXPECT_NEAR(s.fam, 0.5 - 0.16 * st.fmlts[2], 1e-12);
}

TEST_F(WorldFixture, BoostOutsideTheArenaDropsNothingButStillCosts) {
    Snake& s = addSnake(1, 10);
    for (auto& p : s.pts) p->xx = 100; // far outside the circle around (21600, 21600)
    s.accelerating = true;
    world.boostCost(s);
    EXPECT_EQ(st.totalFoods, -1);
    EXPECT_EQ(s.sct, 9);
}

} // namespace kv
