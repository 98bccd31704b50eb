/*
 * Checks the made-up leaderboard: 50 invented entries and the player's own, ranked within a total
 * that wanders. Each update() takes the player's size, lets the invented sizes and the total
 * drift, sorts fake_top from smallest to largest, and derives the rank and the ten text lines from
 * that order. Since the drift is random, the tests either check limits over many passes or search
 * seeds for the case they need. The flags wumsts and highscore_changed are raised by the board and
 * lowered by the tests, so that the next raise can be seen.
 */
#include "LeaderboardFixture.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace kv::test {
namespace {

using LeaderboardTest = LeaderboardFixture;

bool sortedBySize(const LeaderboardState& st) {
    return std::is_sorted(st.fake_top.begin(), st.fake_top.end(), [](const auto& a, const auto& b) { return a->v < b->v; });
}

TEST_F(LeaderboardTest, MatchStartTotalSpans484To515AndTheRankFitsIt) {
    int lo = 1000, hi = 0;
    // The total takes one of 32 values, so 2000 seeds are ample to meet both ends. The rank is
    // capped at 500: a total of 484 gives 484, and 515 gives 500.
    for (uint64_t seed = 1; seed <= 2000; ++seed) {
        reseed(seed);
        startMatch();
        ASSERT_EQ(st.rank, std::min(500, st.snake_count)) << st.snake_count;
        lo = std::min(lo, st.snake_count);
        hi = std::max(hi, st.snake_count);
    }
    EXPECT_EQ(lo, 484);
    EXPECT_EQ(hi, 515);
}

TEST_F(LeaderboardTest, NewSnakeRanks488Of500) {
    // The total may drift by one in the same pass; look for a run where it stays at 500.
    bool checked = false;
    for (uint64_t seed = 1; seed <= 50 && !checked; ++seed) {
        reseed(seed);
        startMatch();
        st.snake_count = 500;
        board.update(2.0); // two points, no growth
        // The list is sorted upwards, so the smallest entry, here the player's, is at the front.
        ASSERT_EQ(st.fake_top.front(), st.fake_me);
        if (st.snake_count != 500) continue;
        EXPECT_EQ(st.rank, 488);
        checked = true;
    }
    EXPECT_TRUE(checked);
}

TEST_F(LeaderboardTest, RankIsThePlaceAboveTheSmallestAndSpreadBelowIt) {
    startMatch();
    for (double size : {0.0, 2.0, 30.0, 74.9, 76.0, 90.0, 120.0, 180.0, 250.0, 320.0, 1000.0}) {
        board.update(size);
        SCOPED_TRACE(size);
        ASSERT_TRUE(sortedBySize(st));
        ASSERT_EQ(st.fake_me->v, size);
        EXPECT_TRUE(wumsts);
        wumsts = false;
        EXPECT_GE(st.rank, 1);
        EXPECT_LE(st.rank, st.snake_count);
        // With someone smaller on the board, the rank is simply one more than the number of larger
        // entries. At the front that count says too little, because the total also covers snakes
        // that have no entry, so the size decides the place between 51 and the total.
        if (st.fake_top.front() != st.fake_me) {
            EXPECT_EQ(st.rank, 1 + largerThanMe());
        } else if (size == 0) {
            EXPECT_EQ(st.rank, st.snake_count);
        } else if (size >= 74.9) {
            // All 50 made-up entries are larger, and from about the smallest made-up size on
            // nobody else is placed in between.
            EXPECT_EQ(st.rank, 51);
        } else {
            EXPECT_GT(st.rank, 51);
        }
    }
    EXPECT_EQ(st.rank, 1);
}

TEST_F(LeaderboardTest, BehindEveryMadeUpPlayerIsNeverAheadOfThem) {
    // Every made-up player has drifted well above the smallest size and the player, though past
    // it, still trails them all: the rank stays behind the whole board.
    startMatch();
    // This overwrites the player's entry too, but update() sets that one to 100 before ranking.
    // One pass of drift is far too small to bring a made-up entry from 200 down to 100.
    for (const auto& e : st.fake_top) e->v = 200;
    board.update(100.0);
    ASSERT_EQ(st.fake_top.front(), st.fake_me);
    EXPECT_EQ(st.rank, 51);
}

TEST_F(LeaderboardTest, TenLinesOfTheLargestBestFirstWithThePlayersOnlyWhenItFits) {
    startMatch("Me");
    // The sizes run from 2 to 359, from below the smallest made-up size of 75 to above the largest
    // of 325, so the player starts off the ten lines and ends on the first.
    for (double size = 2; size < 360; size += 7) {
        board.update(size);
        SCOPED_TRACE(size);
        ASSERT_EQ(st.highscore_count, 10u);
        EXPECT_TRUE(st.highscore_changed);
        st.highscore_changed = false;
        int mine = 0;
        for (size_t n = 1; n <= 10; ++n) {
            const LeaderLine& line = st.highscore_lines[n - 1];
            const LeaderEntry& entry = *st.fake_top[st.fake_top.size() - n];
            // A char first: GCC 12 at -O3 gives a false -Wrestrict warning for a literal + std::string.
            EXPECT_EQ(line.place, '#' + std::to_string(n));
            EXPECT_EQ(line.name, entry.n);
            EXPECT_EQ(line.cv, entry.cv);
            if (n > 1) {
                // Scores are whole numbers, so neighbours of slightly different size may show the
                // same one; equal is allowed, rising is not.
                EXPECT_LE(std::stoi(line.score), std::stoi(st.highscore_lines[n - 2].score));
            }
            if (&entry == st.fake_me.get()) {
                ++mine;
                EXPECT_EQ(line.alpha, 1);
                EXPECT_EQ(line.name, "Me");
                EXPECT_EQ(static_cast<int>(n), st.rank);
            } else {
                EXPECT_EQ(line.alpha, 0.9);
            }
        }
        EXPECT_EQ(mine, largerThanMe() < 10 ? 1 : 0);
    }
}

TEST_F(LeaderboardTest, LinesShowTheLengthOfTheSize) {
    startMatch();
    for (const auto& e : st.fake_top) e->v = 325; // about half drift up and stay at the top size
    board.update(2.0);
    EXPECT_EQ(st.highscore_lines[0].score, "29653");
    for (const auto& e : st.fake_top) e->v = 75.25;
    board.update(400.0);
    EXPECT_EQ(st.highscore_lines[0].name, "me");
    // The player holds the first line, so the tenth shows the ninth largest made-up entry, which
    // has drifted only a little from 75.25.
    const int smallest = std::stoi(st.highscore_lines[9].score);
    EXPECT_GE(smallest, 1388) << "no made-up player shows less than the smallest size does";
    EXPECT_LT(smallest, 1410);
}

TEST_F(LeaderboardTest, TotalWandersWithin469To531AndTheRankNeverPassesIt) {
    // A start drawn by the match, and starts at the edges where the walk is pushed back.
    for (int from : {0, 470, 530}) {
        SCOPED_TRACE(from);
        reseed(static_cast<uint64_t>(from) + 3);
        startMatch();
        if (from != 0) st.snake_count = from;
        int lo = st.snake_count, hi = st.snake_count;
        for (int i = 0; i < 20000; ++i) {
            board.update(2.0);
            ASSERT_GE(st.snake_count, 469);
            ASSERT_LE(st.snake_count, 531);
            ASSERT_LE(st.rank, st.snake_count);
            lo = std::min(lo, st.snake_count);
            hi = std::max(hi, st.snake_count);
        }
        EXPECT_LT(lo, hi) << "the total never moved";
        // Starting one step from a limit makes sure the walk really touches it; the bounds above
        // would also hold for a walk that never came near.
        if (from == 470) {
            EXPECT_EQ(lo, 469);
        }
        if (from == 530) {
            EXPECT_EQ(hi, 531);
        }
    }
}

TEST_F(LeaderboardTest, MadeUpSizesDriftByTheirGrowthFactorWithin75To325) {
    startMatch();
    // Before the first update the player's entry is still last, so these two are made-up ones.
    // Placed on the limits, they test the clamping from the first pass on.
    st.fake_top[0]->v = 75;
    st.fake_top[1]->v = 325;
    std::map<const LeaderEntry*, double> before;
    int moved = 0;
    for (int i = 0; i < 2000; ++i) {
        // Sizes are remembered by entry and not by position, because update() sorts the list
        // again.
        for (const auto& e : st.fake_top) before[e.get()] = e->v;
        board.update(150.0);
        for (const auto& e : st.fake_top) {
            if (e == st.fake_me) continue;
            const double old = before[e.get()];
            ASSERT_GE(e->v, 75);
            ASSERT_LE(e->v, 325);
            ASSERT_LE(std::abs(e->v - old), 0.5 * world.growthFactor(old) + 1e-12);
            if (e->v != old) ++moved;
        }
    }
    // 2000 passes over 50 entries give 100000 chances to move, of which more than 80000 must be
    // used. An entry on a limit that is pushed outwards stays where it is, so not every chance
    // counts.
    EXPECT_GT(moved, 2000 * 40);
}

TEST_F(LeaderboardTest, ResetClearsRankTotalAndLinesButKeepsTheBoard) {
    startMatch();
    board.update(40.0);
    // The copy shares its entries with the board, so it can only show that the same objects are
    // still there in the same order. Their sizes need a copy of their own.
    const auto entries = st.fake_top;
    std::vector<double> sizes;
    for (const auto& e : entries) sizes.push_back(e->v);
    st.highscore_changed = false;

    board.reset();
    EXPECT_EQ(st.rank, 0);
    EXPECT_EQ(st.snake_count, 0);
    EXPECT_EQ(st.highscore_count, 0u);
    EXPECT_TRUE(st.highscore_changed);
    EXPECT_EQ(st.fake_top, entries);
    for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i]->v, sizes[i]);
    EXPECT_EQ(st.fake_me->v, 40.0) << "the player's entry keeps its size until the next update";

    // Without a player's snake the entry keeps its last size.
    startMatch();
    board.update(std::nullopt);
    EXPECT_EQ(st.fake_me->v, 40.0);
}

} // namespace
} // namespace kv::test
