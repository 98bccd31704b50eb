/*
 * Checks the built-in name list and how it is dealt out. The list is one string with names
 * separated by a backquote; the fixture has already called buildNames(), which gives 50 random
 * names to the board and leaves the other 100 in fake_names. The tests split the same string
 * themselves and compare the two shares with it.
 */
#include "LeaderboardFixture.h"

#include "game/leaderboard/Names.h"

#include <algorithm>
#include <set>
#include <sstream>

namespace kv::test {
namespace {

// std::getline gives no empty last name when the string ends in a separator, so a caller has to
// check for that separately.
std::vector<std::string> split(std::string_view list) {
    std::vector<std::string> out;
    std::stringstream in{std::string(list)};
    for (std::string name; std::getline(in, name, '`');) out.push_back(name);
    return out;
}

TEST(Names, BuiltInListHoldsDistinctPrintableFirstAndLastNames) {
    const auto names = split(builtInNames());
    ASSERT_EQ(names.size(), 150u);
    EXPECT_NE(builtInNames().back(), '`') << "a trailing separator would add an empty name";
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 150u) << "duplicate names";
    int trailingBlank = 0;
    for (const auto& name : names) {
        ASSERT_FALSE(name.empty());
        EXPECT_NE(name.front(), ' ') << '"' << name << '"';
        if (name.back() == ' ') ++trailingBlank;
        // The blank at the end is cut off first, so that only the one between first and last name
        // is counted. A name of blanks alone becomes empty and fails the count.
        const std::string trimmed = name.substr(0, name.find_last_not_of(' ') + 1);
        EXPECT_EQ(std::count(trimmed.begin(), trimmed.end(), ' '), 1) << '"' << name << '"';
        // The bitmap font only has codes 32..126; anything else would vanish from the board.
        for (char c : name) EXPECT_TRUE(c >= 32 && c <= 126) << '"' << name << '"';
    }
    EXPECT_EQ(trailingBlank, 1);
}

using NamesSplit = LeaderboardFixture;

TEST_F(NamesSplit, FiftyGoToTheBoardAndTheOtherHundredToComputerSnakes) {
    const auto all = split(builtInNames());
    ASSERT_EQ(st.fake_top.size(), 51u);
    ASSERT_EQ(st.fake_names.size(), 100u);

    EXPECT_EQ(st.fake_top.back(), st.fake_me) << "the player's entry comes last until the first update";
    EXPECT_EQ(st.fake_me->n, "");
    EXPECT_EQ(st.fake_me->v, 0);
    EXPECT_EQ(st.fake_me->cv, 0);

    std::multiset<std::string> onBoard, rest(st.fake_names.begin(), st.fake_names.end());
    for (const auto& e : st.fake_top) {
        if (e == st.fake_me) continue;
        onBoard.insert(e->n);
        EXPECT_GE(e->v, 75);
        EXPECT_LE(e->v, 325);
        EXPECT_GE(e->cv, 0);
        EXPECT_LE(e->cv, 7);
    }
    for (const auto& n : onBoard) EXPECT_EQ(rest.count(n), 0u) << n << " is on the board and in the snake pool";
    std::multiset<std::string> together = onBoard;
    together.insert(rest.begin(), rest.end());
    // Multisets keep repeats, so equality means that no name was lost, added or dealt twice.
    EXPECT_EQ(together, std::multiset<std::string>(all.begin(), all.end()));

    // The result is dereferenced unchecked, which relies on the list having a name that ends in a
    // blank, as the test of the list requires.
    const std::string blank = *std::find_if(all.begin(), all.end(), [](const auto& n) { return n.back() == ' '; });
    EXPECT_EQ(together.count(blank), 1u) << "the name with the trailing blank must be kept as it is";

    std::vector<std::string> firstFifty(all.begin(), all.begin() + 50), picked;
    // The first 50 places are all made-up players, as the player's entry is still last.
    for (size_t i = 0; i < 50; ++i) picked.push_back(st.fake_top[i]->n);
    EXPECT_NE(picked, firstFifty) << "the board must be a random pick, not the head of the list";
}

} // namespace
} // namespace kv::test
