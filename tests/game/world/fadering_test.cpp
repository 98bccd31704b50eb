/*
 * Checks the ring of pending offsets that lets a drawn value glide to a new one. start adds a
 * curve scaled by the change into the slots ahead, and advance moves pos on, counts tg down and
 * puts the current slot into value.
 */
#include "game/world/WorldFixture.h"

#include <array>

namespace kv {

using test::WorldFixture;

namespace {
// Holds the state that a FadeRing works on. fade() builds a short-lived view over these fields, so
// progress survives between calls; tg is -1 when idle.
struct Ring {
    std::array<double, rfc> values{};
    int pos = 0, tg = -1;
    double value = 0;
    FadeRing fade() { return {values, pos, tg, value}; }
};
} // namespace

TEST_F(WorldFixture, FadeOfNothingChangesNothing) {
    Ring r;
    r.fade().start(0, st.rfas);
    for (int i = 0; i < rfc + 2; ++i) {
        r.fade().advance(3);
        EXPECT_EQ(r.value, 0);
    }
    for (double v : r.values) EXPECT_EQ(v, 0);
}

TEST_F(WorldFixture, FadeStartsAtTheOldValueAndEndsAtTheNewOne) {
    Ring r;
    r.fade().start(2, st.rfas);
    EXPECT_DOUBLE_EQ(r.value, -2); // drawn value = new value - 2 = the old one
    double last = r.value;
    for (int i = 0; i < rfc; ++i) {
        r.fade().advance(1);
        EXPECT_GE(r.value, last);
        last = r.value;
    }
    EXPECT_EQ(r.tg, 0);
    EXPECT_NEAR(r.value, 0, 1e-12);
    // The tick after tg reaches 0 clears the tiny remainder, so value is exactly 0 once idle.
    r.fade().advance(1);
    EXPECT_EQ(r.tg, -1);
    EXPECT_EQ(r.value, 0);
}

TEST_F(WorldFixture, FadesStartedATickApartAddUp) {
    Ring both, first, second;
    both.fade().start(1.5, st.rfas);
    first.fade().start(1.5, st.rfas);
    both.fade().advance(1);
    first.fade().advance(1);
    both.fade().start(-0.7, st.rfas);
    second.fade().start(-0.7, st.rfas);
    // The second fade starts one tick late, so rfc + 1 ticks carry both past their ends.
    for (int i = 0; i < rfc + 1; ++i) {
        both.fade().advance(1);
        first.fade().advance(1);
        second.fade().advance(1);
        EXPECT_NEAR(both.value, first.value + second.value, 1e-12) << "tick " << i;
    }
}

TEST_F(WorldFixture, FadeAdvancesSeveralTicksAtOnceWithoutPassingItsEnd) {
    Ring stepped, jumped;
    stepped.fade().start(1, st.rfas);
    jumped.fade().start(1, st.rfas);
    for (int i = 0; i < 5; ++i) stepped.fade().advance(1);
    jumped.fade().advance(5);
    EXPECT_DOUBLE_EQ(jumped.value, stepped.value);
    EXPECT_EQ(jumped.pos, stepped.pos);
    // The jump is cut to the ticks left.
    jumped.fade().advance(1000);
    EXPECT_EQ(jumped.tg, 0);
    EXPECT_EQ(jumped.pos, 0); // once round the ring
}

} // namespace kv
