/*
 * Plays single matches from start to reset and checks the world they begin with, the end texts,
 * the stored best length and the order of outward calls. A match runs from startMatch through
 * frames to a death, or straight to endSinglePlayer where only the result matters. The pending
 * death in dead_mtm blocks a new start until the world is reset, so tests that play several
 * matches either wait for that or clear it and reset by hand. Helpers set the player's position or
 * size directly instead of steering and eating.
 */
#include "game/match/MatchFixture.h"

#include <algorithm>
#include <cmath>

namespace kv {

using test::MatchFixture;

namespace {

// Kills the player's snake the way a match does: its head beyond the arena's edge, one frame.
void dieAtTheEdge(MatchFixture& f) {
    Snake& s = *f.logic->state.snake;
    // Both offsets are 21200 / sqrt(2), about 14991, which puts the head 21200 from the centre at
    // (21600, 21600). The edge lies at 21168, so the head is 32 units outside.
    s.xx = s.yy = 21600 + 21200 / std::sqrt(2.0);
    f.frame();
}

// Gives the player's snake the points and growth whose shown length is `length`: the most
// points at or below it, the rest as growth (half a unit over, so that rounding down lands on it).
void growTo(Logic& g, double length) {
    // Inverts the shown length, 15 * (size - 1) - 5 rounded down. For 10 this gives 15.5 / 15 + 1
    // = 2.0333, which reads back as 10.5 and shows as 10.
    const double need = (length + 5.5) / 15 + 1;
    Snake& s = *g.state.snake;
    // A snake keeps at least two points, so a length of 1 needs a size of 1.4333 and is reached
    // with negative growth.
    int i = 2;
    while (i + 1 < g.state.mscps && g.state.fpsls[static_cast<size_t>(i) + 1] <= need) ++i;
    s.sct = i;
    // Growth is stored in units scaled by the current point count, so the missing size is
    // multiplied by that count's factor. Beyond the last table step the whole remainder goes in
    // here, which is how very large lengths are reached.
    s.fam = (need - g.state.fpsls[static_cast<size_t>(i)]) * g.state.fmlts[static_cast<size_t>(i)];
}

// Plays a match to its end with the given shown length.
void endWithLength(MatchFixture& f, double length) {
    // A pending death or a running match would make startMatch return without doing anything, so
    // both are cleared first. The calls are emptied by start, leaving only what the end of this
    // match records.
    f.logic->dead_mtm = kNoDeath;
    f.logic->resetGame();
    f.start();
    growTo(*f.logic, length);
    f.logic->endSinglePlayer();
}

} // namespace

TEST_F(MatchFixture, AMatchStartsWithThePlayerAtTheCentreAndFoodAroundIt) {
    logic->startMatch();
    Logic& g = *logic;

    EXPECT_TRUE(g.playing && g.single_player);
    EXPECT_EQ(g.state.gameRadius, 21600);
    EXPECT_EQ(g.state.gameRadius98, 21168);
    EXPECT_EQ(g.state.sector_size, 450);
    EXPECT_EQ(g.state.normalSpeed1, 5.39);
    EXPECT_EQ(g.state.mscps, 411);
    // The rank can be above the total here, as with 500 against 484; the test of consecutive
    // matches holds the two to their order from the first frame on.
    EXPECT_EQ(g.board.rank, 500);
    EXPECT_GE(g.board.snake_count, 484);
    EXPECT_LE(g.board.snake_count, 515);
    EXPECT_EQ(g.jcfr, 0);

    ASSERT_TRUE(g.state.snake);
    const Snake& s = *g.state.snake;
    EXPECT_EQ(g.state.snakes.size(), 1u);
    EXPECT_EQ(g.state.os.at(1), g.state.snake);
    EXPECT_EQ(s.rcv, 39);
    EXPECT_EQ(s.xx, 21600);
    EXPECT_EQ(s.yy, 21600);
    EXPECT_EQ(s.sct, 2);
    EXPECT_EQ(s.sp, 5.39);
    EXPECT_EQ(s.spang, 1);
    EXPECT_EQ(g.state.twang, s.ang);
    ASSERT_EQ(s.pts.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        // The oldest point comes first and lies farthest back: two steps of 42 behind the head,
        // then one.
        const double back = i == 0 ? 84 : 42;
        EXPECT_NEAR(s.pts[i]->xx, 21600 - back * std::cos(s.ang), 1e-9);
        EXPECT_NEAR(s.pts[i]->yy, 21600 - back * std::sin(s.ang), 1e-9);
    }
    EXPECT_EQ(g.world.lengthScore(s), 10);

    // totalFoods is the index of the last pellet, -1 when there are none, so these bounds mean 52
    // to 100 pellets.
    EXPECT_GT(g.state.totalFoods, 50);
    EXPECT_LE(g.state.totalFoods, 99);
    for (int i = 0; i <= g.state.totalFoods; ++i) {
        const Food& f = *g.state.foods[static_cast<size_t>(i)];
        EXPECT_LE(std::abs(f.xx - 21600), 800);
        EXPECT_LE(std::abs(f.yy - 21600), 800);
        EXPECT_EQ(f.xx, std::trunc(f.xx));
        EXPECT_GE(f.sz, 2);
        EXPECT_LT(f.sz, 16.5);
        EXPECT_EQ(f.rsp, 1);
        EXPECT_EQ(f.sx, static_cast<int>(f.xx / 450));
    }
    // The whole list is compared, so an extra, missing or reordered call fails as well.
    EXPECT_EQ(calls, (std::vector<std::string>{"event Play Game", "clear hud", "clear controls", "controls",
                                               "nickname", "minimap", "music"}));
}

TEST_F(MatchFixture, TheSkinIsTheStoredNumberOnlyInItsCanonicalForm) {
    struct Case {
        const char* stored;
        int skin;
    };
    // Text such as "07" or "7.0" is not canonical and gives the default 39. "-3" and "2.5" are
    // canonical numbers but no skins, so they give 39 too. Above the default, 42 is kept while 44
    // comes out as 4.
    for (const Case k : {Case{"", 39}, Case{"7", 7}, Case{"0", 0}, Case{"07", 39}, Case{"7.0", 39}, Case{" 7", 39},
                         Case{"seven", 39}, Case{"-3", 39}, Case{"2.5", 39}, Case{"42", 42}, Case{"44", 4}}) {
        // Ends the match of the previous case; without it startMatch would keep the old snake and
        // its skin.
        logic->resetGame();
        logic->setSo("snakercv", k.stored);
        logic->startMatch();
        EXPECT_EQ(logic->state.snake->rcv, k.skin) << '"' << k.stored << '"';
    }
}

TEST_F(MatchFixture, TheNicknameRuleRunsBeforeTheSkinIsRead) {
    nickname = "Noodle";
    logic->takeNickname = [this] {
        // Written from inside the hook: a skin read before the nickname was taken would miss this
        // value.
        logic->setSo("snakercv", "42"); // as the promotional nickname does
        return nickname;
    };
    logic->startMatch();
    EXPECT_EQ(logic->my_nick, "Noodle");
    EXPECT_EQ(logic->state.snake->nick, "Noodle");
    EXPECT_EQ(logic->board.fake_me->n, "Noodle");
    EXPECT_EQ(logic->state.snake->rcv, 42);
}

TEST_F(MatchFixture, NoMatchStartsOverARunningOneOrWhileADeathIsPending) {
    start();
    // Holding the pointer keeps the first snake alive, so a new one cannot reuse its address and
    // pass for it.
    const auto first = logic->state.snake;
    logic->startMatch();
    EXPECT_EQ(logic->state.snake, first);

    dieAtTheEdge(*this);
    ASSERT_NE(logic->dead_mtm, kNoDeath);
    logic->playing = false; // only the pending death stands in the way now
    logic->startMatch();
    EXPECT_EQ(logic->state.snake, first);
    EXPECT_FALSE(logic->playing);
    EXPECT_NE(std::ranges::find(logic->state.snakes, first), logic->state.snakes.end()); // the world was not reset
}

TEST_F(MatchFixture, ThePlayersDeathEndsTheMatchInOrder) {
    start();
    dieAtTheEdge(*this);
    Logic& g = *logic;

    EXPECT_TRUE(g.state.snake->dead);
    // The death is stamped with the time of the frame in which it happened, and the menu's return
    // is counted from there.
    EXPECT_EQ(g.dead_mtm, g.currentTime);
    EXPECT_TRUE(g.want_ad);
    EXPECT_EQ(g.final_score, 10);
    EXPECT_EQ(g.final_text_line1, "Your final length was 10!");
    EXPECT_EQ(g.final_text_line2, "That is your best score so far!");
    // The order matters: the first line is drawn before the score is sent, and the second, at half
    // alpha, only after the best length has been settled.
    EXPECT_EQ(calls, (std::vector<std::string>{"ad interlevel", "stop music", "logo", "clear texts",
                                               "text Your final length was 10! @-121 24 1.000000", "cloud 10",
                                               "event End Game",
                                               "text That is your best score so far! @-84 20 0.500000",
                                               "menu back"}));
    ASSERT_TRUE(g.display.login_layer);
    EXPECT_TRUE(g.display.login_layer->visible);
    // The layer is already visible but fully transparent, the state from which it can fade in.
    EXPECT_EQ(g.display.login_layer->alpha, 0);
    EXPECT_EQ(g.getSo("best_score"), "10");
    // The value is readable from memory at once, but the file is written only when a frame runs.
    frame();
    EXPECT_EQ(storedOnDisk("best_score"), "10") << "a new best reaches the disk with the next frame";
}

TEST_F(MatchFixture, TheBestLengthIsKeptAndShown) {
    struct Case {
        const char* stored;
        int sct;
        const char* line;
        const char* after;
    };
    const char* best = "That is your best score so far!";
    // Text that is not a canonical number, such as "abc" or "010", counts as no best at all. Ten
    // points make 133: that beats 100, but a stored 133 stays, because an equal length is not a
    // new best. One unit is enough, as 2029 against 2028 shows.
    for (const Case k : {Case{"", 2, best, "10"}, Case{"abc", 2, best, "10"}, Case{"010", 2, best, "10"},
                         Case{"100", 10, best, "133"}, Case{"133", 10, "Your best length ever was  133", "133"},
                         Case{"200", 10, "Your best length ever was  200", "200"},
                         Case{"845", 50, "Your best length ever was  845", "845"},
                         Case{"2028", 100, best, "2029"}}) {
        logic->dead_mtm = kNoDeath;
        logic->resetGame();
        logic->setSo("best_score", k.stored);
        start();
        logic->state.snake->sct = k.sct;
        // With no growth the length follows from the point count alone, which keeps the expected
        // numbers exact.
        logic->state.snake->fam = 0;
        logic->endSinglePlayer();

        EXPECT_EQ(logic->final_text_line2, k.line) << k.stored << ", " << k.sct << " points";
        EXPECT_EQ(logic->getSo("best_score"), k.after) << k.stored;
        // This compares pointers, not text. It works because the table rows use the variable best
        // itself; a row with the sentence written out could compare unequal. The score is sent
        // only for a new best.
        EXPECT_EQ(called(std::string("cloud ") + k.after), k.line == best) << k.stored;
    }
}

TEST_F(MatchFixture, LengthsAreWrittenAndReadBackInPlainDigits) {
    // From 100000 on, default stream formatting of a double would turn to exponents or lose
    // digits: 100000 becomes 1e+05. Such text would not read back as a canonical number, and the
    // best would be lost.
    for (const std::string digits : {"1", "99999", "100000", "123456", "2147483647"}) {
        const double length = std::stod(digits);
        // An empty value counts as no best, so even a length of 1 becomes one.
        logic->setSo("best_score", "");
        endWithLength(*this, length);
        EXPECT_EQ(logic->final_score, length);
        EXPECT_EQ(logic->final_text_line1, "Your final length was " + digits + "!");
        EXPECT_EQ(logic->final_text_line2, "That is your best score so far!") << digits;
        EXPECT_EQ(logic->getSo("best_score"), digits);
        EXPECT_TRUE(called("cloud " + digits)) << digits;

        // The same length again: the stored digits read back as the best, which stays.
        calls.clear();
        endWithLength(*this, length);
        EXPECT_EQ(logic->final_text_line2, "Your best length ever was  " + digits);
        EXPECT_EQ(logic->getSo("best_score"), digits);
        EXPECT_FALSE(called("cloud " + digits)) << digits;
    }
}

TEST_F(MatchFixture, TheRankNeverPassesTheTotalOverConsecutiveMatches) {
    // The starting rank is 500; a later match's first update may come up to 1800 ms after its
    // start. Matches are played until one after the first starts with a total below 500.
    int belowFiveHundred = 0;
    // Totals start between 484 and 515, so a start below 500 is likely but not certain in any one
    // match. Up to twelve are played to meet one.
    for (int match = 0; match < 12 && belowFiveHundred == 0; ++match) {
        ASSERT_EQ(logic->dead_mtm, kNoDeath);
        logic->startMatch();
        if (match > 0 && logic->board.snake_count < 500) ++belowFiveHundred;
        // At 60 frames a second this is two seconds, enough to cover a first update that comes
        // 1800 ms after the start.
        for (int n = 0; n < 120; ++n) {
            frame();
            ASSERT_LE(logic->board.rank, logic->board.snake_count) << "match " << match << ", frame " << n;
        }
        dieAtTheEdge(*this);
        // Runs until the reset clears the pending death, since the next startMatch needs that; the
        // limit of 600 frames keeps a death that never clears from hanging the test.
        for (int n = 0; n < 600 && logic->dead_mtm != kNoDeath; ++n) {
            frame();
            ASSERT_LE(logic->board.rank, logic->board.snake_count) << "match " << match << " after the death";
        }
    }
    // Without a start below 500 the rank would never have been above the total, and the checks
    // above would have shown little.
    EXPECT_EQ(belowFiveHundred, 1);
}

TEST_F(MatchFixture, EndTextsComeInFiveLanguages) {
    struct Case {
        const char* lang;
        const char* finalLength;
        const char* newBest;
        const char* bestEver;
    };
    // Italian stands for a language without texts of its own, which falls back to English.
    for (const Case k : {Case{"en", "Your final length was", "That is your best score so far!", "Your best length ever was"},
                         Case{"it", "Your final length was", "That is your best score so far!", "Your best length ever was"},
                         Case{"de", "Ihr Endergebnis war", "Das ist Ihre beste Ergebnis!", "Ihr bestes Ergebnis war"},
                         Case{"es", "Su longitud final era", "Esa es su mejor resultado!", "Tu mejor resultado fue"},
                         Case{"fr", "Votre longueur finale etait", "C'est votre meilleur score!",
                              "Votre meilleure longueur etait"},
                         Case{"pt", "O seu comprimento final foi", "Esta e a sua melhor pontuacao!",
                              "Sua melhor comprimento era de"}}) {
        logic->lang = k.lang;
        logic->setSo("best_score", "");
        // The first round finds no stored best and sets 10. The second reaches the same 10, which
        // is no improvement, so it shows the other sentence, with two spaces before the number.
        for (int round = 0; round < 2; ++round) {
            logic->dead_mtm = kNoDeath;
            logic->resetGame();
            start();
            logic->endSinglePlayer();
            EXPECT_EQ(logic->final_text_line1, std::string(k.finalLength) + " 10!") << k.lang;
            EXPECT_EQ(logic->final_text_line2, round == 0 ? std::string(k.newBest) : std::string(k.bestEver) + "  10")
                << k.lang;
        }
    }
}

TEST_F(MatchFixture, TheMenuReturnsAndTheWorldIsResetAfterADeath) {
    start();
    // Counts the spare points during the match, to be compared with the pool after the reset.
    const size_t pooled = static_cast<size_t>(logic->state.points_dp.end_pos);
    // Both values are moved away from what a reset gives, so that the checks below can tell that
    // it restored them.
    logic->state.gsc = 0.7;
    logic->state.snake_wmd = true;
    dieAtTheEdge(*this);
    const auto dead = logic->state.snake;

    frames(90); // 1.5 s: the world goes on around the dead snake, which stays the view's snake
    EXPECT_EQ(logic->state.snake, dead);
    EXPECT_TRUE(logic->single_player);
    EXPECT_EQ(calls.back(), "menu back");

    // Together with the 90 frames above this is almost five seconds, by which time the reset has
    // taken place.
    frames(200);
    Logic& g = *logic;
    EXPECT_EQ(g.dead_mtm, kNoDeath);
    EXPECT_FALSE(g.playing || g.single_player || g.state.snake_wmd);
    EXPECT_FALSE(g.state.snake);
    EXPECT_TRUE(g.state.snakes.empty() && g.state.os.empty());
    EXPECT_EQ(g.state.totalFoods, -1);
    EXPECT_EQ(g.board.rank, 0);
    EXPECT_EQ(g.board.snake_count, 0);
    EXPECT_EQ(g.state.gsc, 1.01);
    // These entries come from the reset: start dropped the ones made at the beginning, and the
    // death itself records neither.
    EXPECT_TRUE(called("clear hud") && called("clear controls"));
    // What a reset keeps: the match constants, the length tables, the spare points, the result.
    EXPECT_EQ(g.state.gameRadius, 21600);
    EXPECT_EQ(g.state.fmlts.size(), 2460u);
    // The pool may have grown as bodies gave their points back, but it must not have been emptied.
    EXPECT_GE(static_cast<size_t>(g.state.points_dp.end_pos), pooled);
    EXPECT_EQ(g.final_text_line1, "Your final length was 10!");
}

} // namespace kv
