/*
 * Checks the lookup tables in st and the World functions that read them: angle index, distance,
 * arctangent, fade curves and the length tables. The expected values come from the plain maths
 * functions, from fixed scores, or from the table entries themselves. The length tables fmlts and
 * fpsls depend on the size given to setMscps, which is 411 here until a test changes it.
 */
#include "game/world/WorldFixture.h"

#include <numbers>

namespace kv {

using test::WorldFixture;

TEST_F(WorldFixture, AngleIndexWrapsBothWays) {
    struct Case {
        double a;
        int index;
    };
    const double pi = std::numbers::pi;
    // A full turn is 65536 steps, and whole turns drop out: pi / 2 + 2 pi is step 81920, which
    // wraps to 16384. The angle -0.0001 is about -1.04 steps, cut towards zero to -1 and wrapped
    // to 65535.
    for (Case c : {Case{0, 0}, Case{-0.0001, 65535}, Case{2 * pi, 0}, Case{WorldState::pi2, 0}, Case{pi, 32768},
                   Case{-pi / 2, 49152}, Case{pi / 2 + 2 * pi, 16384}}) {
        EXPECT_EQ(World::angleIndex(c.a), c.index) << c.a;
    }
    const int i = World::angleIndex(1.0);
    // One index step is about 0.0001 radians, which sets the tolerance; angy4 holds four times the
    // sine, so its tolerance is four times as large.
    EXPECT_NEAR(st.angx[static_cast<size_t>(i)], std::cos(1.0), 1e-4);
    EXPECT_NEAR(st.angy4[static_cast<size_t>(i)], 4 * std::sin(1.0), 4e-4);
}

TEST_F(WorldFixture, ShortDistancesComeFromTheTableAndNeverReadZero) {
    // Cells are 1/16 wide, and 0.0442 is the distance to the middle of the first one: 1/32 times
    // the root of 2. That is why a zero offset gives a small positive distance, which a caller can
    // divide by.
    EXPECT_NEAR(st.dist16t[0], 0.0442, 1e-4);
    EXPECT_GT(world.tableDistance(0, 0), 0);
    struct Case {
        double dx, dy;
    };
    for (Case c : {Case{3, 4}, Case{-14.9, 0.2}, Case{10, -10}, Case{15, 0}, Case{-30, 40}}) {
        EXPECT_NEAR(world.tableDistance(c.dx, c.dy), std::hypot(c.dx, c.dy), 0.1) << c.dx << "," << c.dy;
    }
    // Offsets this long are outside the table and are worked out exactly.
    EXPECT_DOUBLE_EQ(world.tableDistance(-30, 40), 50);
}

// The short distance is worked out instead of read: it must be the table's entry to the bit, for
// every cell and for offsets on a cell's edges and just inside its far corner.
TEST_F(WorldFixture, ShortDistancesAreTheTableEntriesExactly) {
    int wrong = 0;
    for (int row = 0; row < 240; ++row)
        for (int col = 0; col < 240; ++col)
            for (double inside : {0.0, 0.0624}) {
                // The 240 cells of 1/16 cover offsets below 15. Adding 0.0624 stays just under the
                // cell width of 0.0625, so the last column reaches 14.9999 and must still give its
                // own entry.
                const double dx = col / 16.0 + inside, dy = row / 16.0 + inside;
                // Rows are 256 entries apart although 240 columns are checked, so the row can be
                // shifted into place.
                const double entry = st.dist16t[static_cast<size_t>((row << 8) | col)];
                // The sign is dropped before the lookup, so one entry serves all four quadrants;
                // mismatches are counted to give one failure instead of thousands.
                wrong += world.tableDistance(dx, -dy) != entry;
                wrong += world.tableDistance(-dx, dy) != entry;
            }
    EXPECT_EQ(wrong, 0);
}

TEST_F(WorldFixture, ArctangentTableCoversTheSmallOffsets) {
    // Adding 128 makes offsets from -128 to 127 usable as row and column; dy picks the row, so
    // (-3, -3) is row 125, column 125.
    const auto at = [&](int dx, int dy) { return st.at2lt[static_cast<size_t>(((dy + 128) << 8) | (dx + 128))]; };
    EXPECT_DOUBLE_EQ(at(5, 0), 0);
    EXPECT_DOUBLE_EQ(at(0, 7), std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(at(-3, -3), std::atan2(-3, -3));
}

TEST_F(WorldFixture, FadeCurvesFallFromOneToZero) {
    for (auto curve : {std::span<const double>(st.lfas), std::span<const double>(st.rfas),
                       std::span<const double>(st.hfas)}) {
        EXPECT_DOUBLE_EQ(curve.front(), 1);
        EXPECT_NEAR(curve.back(), 0, 1e-15);
        // With an odd size both indexes name the middle entry, with an even size the two beside
        // the middle. Either way a curve that is symmetric about one half sums to about 1.
        EXPECT_NEAR(curve[(curve.size() - 1) / 2] + curve[curve.size() / 2], 1, 0.03);
        for (size_t i = 1; i < curve.size(); ++i) EXPECT_LT(curve[i], curve[i - 1]);
    }
}

TEST_F(WorldFixture, LengthScoresFollowTheTables) {
    ASSERT_EQ(st.fmlts.size(), 2460u);
    ASSERT_EQ(st.fpsls.size(), 2460u);
    struct Case {
        int points;
        int score;
    };
    for (Case c : {Case{2, 10}, Case{10, 133}, Case{50, 845}, Case{100, 2029}, Case{200, 6371}, Case{300, 20245}})
        EXPECT_EQ(world.lengthScore(c.points, 0), c.score) << c.points << " points";
    // Growth counts at the rate of the next point.
    EXPECT_GT(world.lengthScore(10, 0.5), world.lengthScore(10, 0));
    // Partial growth must not carry the score past that of the next whole point, or the score
    // would drop when the point is added.
    EXPECT_LE(world.lengthScore(10, 0.99), world.lengthScore(11, 0));
    // Past the table size the score stays flat instead of reading outside the tables.
    EXPECT_EQ(world.lengthScore(411 + 2048, 0), world.lengthScore(100000, 0));
}

TEST_F(WorldFixture, LengthTablesAreRebuiltOnlyForANewSize) {
    // The planted -1 survives only if setMscps leaves the table alone when the size is unchanged.
    st.fmlts[5] = -1;
    world.setMscps(411);
    EXPECT_EQ(st.fmlts[5], -1);
    world.setMscps(300);
    EXPECT_EQ(st.fmlts.size(), 300u + 2049);
    EXPECT_DOUBLE_EQ(st.fmlts[0], 1);
    // Entries from the size onwards repeat the last real one, here entry 299, in a tail of 2049.
    EXPECT_DOUBLE_EQ(st.fmlts[300], st.fmlts[299]);
    EXPECT_DOUBLE_EQ(st.fmlts.back(), st.fmlts[299]);
    EXPECT_DOUBLE_EQ(st.fpsls[1], 1);
}

TEST_F(WorldFixture, GrowthFactorIsReadWithinTheTableSize) {
    // The fraction is cut off, so 2.7 reads entry 2. Too large a value reads entry 410, the last
    // before the tail, and a negative one gives 1, the value of entry 0.
    EXPECT_DOUBLE_EQ(world.growthFactor(2.7), st.fmlts[2]);
    EXPECT_DOUBLE_EQ(world.growthFactor(5000), st.fmlts[410]);
    EXPECT_DOUBLE_EQ(world.growthFactor(-3), 1);
}

} // namespace kv
