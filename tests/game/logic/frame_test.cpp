/*
 * Checks the controller's frame loop on a virtual clock: how elapsed time becomes the frame factor
 * vfr, and how that factor drives the menu fade, the pause and the end of a match. frame() moves
 * the clock and runs a whole displayed frame, which uses up vfr, while advanceClock() runs the
 * timing step alone so that its results can still be read. Match start and death only set state;
 * the frames that follow carry out the fade, the hooks and the return to the menu.
 */
#include "game/logic/LogicFixture.h"

#include <cmath>

namespace kv {

using test::LogicFixture;

TEST_F(LogicFixture, FrameCounterStopsAtEightAndFrameFactorsAreSpentByRedraw) {
    build();
    EXPECT_TRUE(logic->built_game);
    for (int i = 1; i <= 12; ++i) {
        frame();
        EXPECT_EQ(logic->ccfr, std::min(i, 8));
    }
    EXPECT_EQ(logic->vfr, 0);
    EXPECT_EQ(logic->vfrb, 0);
    EXPECT_GT(logic->fr, 12 * 1.56);
}

TEST_F(LogicFixture, FrameClockClampsAndRunsFasterInAMatch) {
    build();
    struct Case {
        double ms;
        bool match;
        double vfr;
    };
    // The factor is the elapsed time over 8 ms, held within 1.56 to 6 and then multiplied by 1.3
    // in a match. So 16 ms gives 2 or 2.6, 5 ms is raised to 1.56 or 2.028, and 200 ms is cut to 6
    // or 7.8.
    for (Case c : {Case{16, false, 2.0}, Case{5, false, 1.56}, Case{200, false, 6},
                   Case{16, true, 2.6}, Case{5, true, 2.028}, Case{200, true, 7.8}}) {
        logic->single_player = c.match;
        clock.advance(c.ms);
        logic->advanceClock();
        EXPECT_NEAR(logic->vfr, c.vfr, 1e-6) << c.ms << " ms, match " << c.match;
    }
}

TEST_F(LogicFixture, ClockRunningBackwardsGivesTheMinimumFactor) {
    build();
    frame();
    logic->ltm += 5000; // a reading earlier than the last frame's
    logic->advanceClock();
    EXPECT_DOUBLE_EQ(logic->vfr, 1.56);
    // The earlier reading becomes the new reference, so the following frame measures a normal step
    // again.
    EXPECT_EQ(logic->currentTime, logic->ltm);
}

TEST_F(LogicFixture, WholeTicksAndHalfTicksFollowTheRunningSums) {
    build();
    int ticks = 0, halves = 0;
    double total = 0;
    for (int i = 0; i < 100; ++i) {
        clock.advance(1000.0 / 60);
        logic->advanceClock();
        ticks += logic->vfrb;
        halves += logic->vfrb2;
        total += logic->vfr;
    }
    // Fractions carry over from frame to frame: at 2.083 a frame, twelve frames make 25 ticks,
    // where cutting each frame down by itself would give 24.
    EXPECT_EQ(ticks, static_cast<int>(total));
    EXPECT_EQ(halves, static_cast<int>(2 * total + 1e-9));
}

TEST_F(LogicFixture, PausedFramesStopAfterTheStoreFlush) {
    build();
    int oef = 0;
    logic->external_oef = [&] { ++oef; };
    frame();
    EXPECT_EQ(oef, 1);
    logic->setSo("control_mode", "3");
    logic->rendering_paused = true; // a frame that still runs while the framework stops
    // The long step makes the pending setting due for writing. The flush comes before the pause
    // check and the per-frame hook after it, so the setting reaches the disk while oef stays at 1.
    frame(1200);
    EXPECT_EQ(oef, 1);
    EXPECT_EQ(logic->sso_lsmtm, kNothingPending); // stage 5 ran
    auto reopened = Store::open(dir.path(), "game");
    EXPECT_EQ(*reopened->get("control_mode"), "3");
}

TEST_F(LogicFixture, DeactivationStopsFramesAndTheClockClampLimitsTheFirstFrameBack) {
    build();
    frames(10);
    logic->startMatch();
    frame();
    stage.deactivate();
    EXPECT_TRUE(logic->rendering_paused);
    double fr = logic->fr;
    frames(100); // the framework is stopped: no frame runs
    EXPECT_EQ(logic->fr, fr);
    stage.activate();
    EXPECT_FALSE(logic->rendering_paused);
    // The clock kept moving through the 100 skipped frames, so this one sees about 1.7 seconds.
    // That is cut to a factor of 6, times 1.3 for the match.
    frame();
    EXPECT_NEAR(logic->fr - fr, 7.8, 1e-9); // ten minutes away count as one long frame
}

TEST_F(LogicFixture, MatchStartFadesTheMenuOut) {
    build();
    frames(8);
    logic->startMatch();
    EXPECT_TRUE(logic->playing);
    EXPECT_TRUE(logic->single_player);
    EXPECT_EQ(logic->jcfr, 0);
    frame();
    EXPECT_NEAR(logic->jcfr, 1000.0 / 60 / 8 * 1.3 / 100, 1e-5); // epoch milliseconds carry about 1e-4 ms of rounding
    // At about 0.027 a frame the fade needs 37 frames; the rest show that it stays at 1.
    frames(200);
    EXPECT_EQ(logic->jcfr, 1);
}

TEST_F(LogicFixture, DeathCallsTheHooksOnceAfter1600msThenTheMenuReturns) {
    build();
    std::vector<std::string> calls;
    logic->external_oef = [&] { calls.push_back("oef"); };
    logic->showAd = [&] { calls.push_back("showAd"); };
    logic->reportScore = [&](bool offline, double score) {
        calls.push_back("reportScore " + std::to_string(offline) + " " + std::to_string(static_cast<int>(score)));
    };
    frames(8);
    logic->startMatch();
    frames(100);
    ASSERT_EQ(logic->jcfr, 1);

    logic->endSinglePlayer();
    logic->final_score = 1234; // what the hooks are handed, whatever the snake's length was
    logic->startMatch(); // a death is pending: nothing happens
    EXPECT_NE(logic->dead_mtm, kNoDeath);
    calls.clear();
    frames(95); // 1583 ms
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "showAd"), 0);
    // The 96th frame falls on 1600 ms, where rounding may tip it either way; the 97th, at 1617 ms,
    // is clearly past.
    frames(2);
    ASSERT_EQ(std::count(calls.begin(), calls.end(), "showAd"), 1);
    auto at = std::find(calls.begin(), calls.end(), "showAd");
    EXPECT_EQ(*(at - 1), "oef"); // the per-frame hook runs earlier in the same frame
    EXPECT_EQ(*(at + 1), "reportScore 1 1234");

    frames(400);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "showAd"), 1);
    EXPECT_EQ(logic->jcfr, 0);
    EXPECT_EQ(logic->dead_mtm, kNoDeath);
    EXPECT_FALSE(logic->playing);
    EXPECT_FALSE(logic->single_player);
}

TEST_F(LogicFixture, SkinPreviewEndNeverCallsTheHooks) {
    build();
    int ads = 0;
    logic->showAd = [&] { ++ads; };
    frames(8);
    logic->playing = true;
    logic->choosing_skin = true;
    logic->want_ad = true;
    logic->jcfr = 1;
    // The end is dated well beyond the 1600 ms wait, so neither the delay nor want_ad can be what
    // holds the hooks back.
    logic->dead_mtm = logic->currentTime - 5000; // the chooser's OK button
    frames(200);
    EXPECT_EQ(ads, 0);
    EXPECT_EQ(logic->jcfr, 0);
    EXPECT_FALSE(logic->playing);
}

TEST(Phone, LongerSideUnderSevenInches) {
    struct Case {
        int w, h;
        double dpi;
        bool phone;
    };
    // The longer side in pixels is divided by the dpi, whichever way the screen is turned: 2340 /
    // 401 is 5.8 inches and 2048 / 264 is 7.8. Exactly 7 inches no longer counts as a phone, 6.99
    // does.
    for (Case c : {Case{1080, 2340, 401, true}, Case{2340, 1080, 401, true}, Case{1536, 2048, 264, false},
                   Case{700, 100, 100, false}, Case{699, 100, 100, true}})
        EXPECT_EQ(isPhone(c.w, c.h, c.dpi), c.phone) << c.w << "x" << c.h << " @" << c.dpi;
}

} // namespace kv
