/*
 * Drives the skin chooser through the built controller, by taps on its buttons or by direct calls.
 * Opening puts a lone preview snake into the arena and raises cska to 1 while jcfr takes the menu
 * away; OK sets ending_skin, and then cska falls while the menu returns. These two run at
 * different speeds: choosing_skin clears when the controls have faded out, and dead_mtm is
 * kNoDeath again once the menu is back. The tests therefore wait for each by its own condition.
 */
#include "screens/chooser/ScreensFixture.h"

#include <cmath>
#include <cstring>
#include <optional>

namespace kv {

using test::ScreensFixture;

namespace {

struct ChooserTest : ScreensFixture {
    void SetUp() override {
        // The base sets the stage size, and only prepare() builds the controller, installs the
        // recording callbacks and runs the first eight frames.
        ScreensFixture::SetUp();
        prepare();
    }

    // Opened and faded in fully, with the menu gone.
    void openFully() {
        logic->chooser.openSkinChooser();
        // Both values have to stop at exactly 1. If they do not within 1000 frames, tickUntil()
        // returns -1 and this fails; a fatal failure leaves only the helper, and the calling test
        // runs on.
        ASSERT_GT(tickUntil([&] { return logic->chooser.cska == 1 && logic->jcfr == 1; }), 0);
    }
    // Runs until the chooser has closed and the menu is back.
    void closeFully() {
        // Both parts are needed, as the menu can be back while the controls are still fading.
        ASSERT_GT(tickUntil([&] { return !logic->choosing_skin && logic->dead_mtm == kNoDeath; }), 0);
    }
    bool chooserButtonsEnabled() const {
        const Logic& g = *logic;
        return !g.chooser.prevskinbtn->disabled && !g.chooser.nextskinbtn->disabled && !g.chooser.skinokbtn->disabled;
    }
    // Not the opposite of the check above: with some buttons enabled and others not, both return
    // false.
    bool chooserButtonsDisabled() const {
        const Logic& g = *logic;
        return g.chooser.prevskinbtn->disabled && g.chooser.nextskinbtn->disabled && g.chooser.skinokbtn->disabled;
    }
    // The preview's head stays at this value on both axes, and the other expected positions are
    // measured from it.
    double half() const { return logic->state.gameRadius / 2; }
};

} // namespace

TEST_F(ChooserTest, OpensOnTheStoredSkinWithAStraightPreviewAtRest) {
    struct Case {
        std::optional<std::string> stored;
        int skin;
    } const cases[] = {
        {std::nullopt, 39}, {"12", 12}, {"0", 0}, {"abc", 39}, {"07", 39}, {"12.5", 39}, {"-3", 39}, {"50", 2},
    };
    // The case with nothing stored has to come first, since confirmSkin() stores a skin in every
    // pass. Text that is not a plain whole number, such as "07", "12.5" or "-3", gives 39, while
    // "50" is a number and folds to 2.
    for (const Case& c : cases) {
        if (c.stored) logic->setSo("snakercv", *c.stored);
        logic->chooser.openSkinChooser();
        ASSERT_TRUE(logic->state.snake) << c.stored.value_or("(none)");
        EXPECT_EQ(logic->state.snake->rcv, c.skin) << c.stored.value_or("(none)");
        logic->chooser.confirmSkin();
        // The chooser must have closed completely, because opening it is refused while it is still
        // closing.
        closeFully();
    }

    calls.clear();
    // The last case left another skin stored.
    logic->setSo("snakercv", "39");
    logic->chooser.openSkinChooser();
    Logic& g = *logic;
    ASSERT_EQ(g.state.snakes.size(), 1u);
    const Snake& s = *g.state.snake;
    EXPECT_EQ(s.id, 1);
    EXPECT_EQ(s.nick, "");
    EXPECT_EQ(s.xx, half());
    EXPECT_EQ(s.yy, half());
    EXPECT_EQ(s.ang, 0);
    ASSERT_EQ(s.pts.size(), 22u);
    for (size_t i = 0; i < s.pts.size(); ++i) {
        // 22 points, 10 apart: the first lies 220 left of the head and the last 10 left of it.
        EXPECT_EQ(s.pts[i]->xx, half() - 10 * (22 - static_cast<double>(i))) << i; // tail first
        EXPECT_EQ(s.pts[i]->yy, half()) << i;
    }
    EXPECT_EQ(s.sc, 1);
    EXPECT_EQ(s.sp, 4.8);
    EXPECT_EQ(s.alive_amt, 1);
    EXPECT_DOUBLE_EQ(s.fsp, s.ssp + 0.1);
    // This is the view before any frame has run; once frames run it stands at 104 left of the
    // head.
    EXPECT_EQ(g.display.view_xx, half() - 105);

    EXPECT_TRUE(g.choosing_skin);
    // The preview counts as playing but not as a single-player match.
    EXPECT_TRUE(g.playing);
    EXPECT_TRUE(g.controls.connected);
    EXPECT_FALSE(g.single_player);
    EXPECT_FALSE(g.display.stats_layer->visible);
    for (const auto& image : {g.images.boost_ii, g.images.joystick_bg_ii, g.images.joystick_ii, g.images.flippa_ii,
                              g.images.minimap_ii, g.images.myloc_ii})
        EXPECT_FALSE(image->visible);
    EXPECT_EQ(calls, (std::vector<std::string>{"music", "Click"}));

    // The controls appear and become tappable with the first frame of the fade-in.
    EXPECT_TRUE(chooserButtonsDisabled());
    EXPECT_FALSE(g.display.skin_layer->visible);
    tick();
    EXPECT_TRUE(chooserButtonsEnabled());
    EXPECT_TRUE(g.display.skin_layer->visible);
    // One frame is two ticks of a hundredth each.
    EXPECT_DOUBLE_EQ(g.chooser.cska, 0.02);
    EXPECT_DOUBLE_EQ(g.display.skin_layer->alpha, 0.02);
}

TEST_F(ChooserTest, FadesInOverAHundredTicksWhileTheMenuZoomsAwayFaster) {
    logic->chooser.openSkinChooser();
    const int menuGone = tickUntil([&] { return logic->jcfr == 1; });
    // The second count goes on from the frame where the first stopped, so the two are added.
    const int shown = menuGone + tickUntil([&] { return logic->chooser.cska == 1; });
    // Two ticks a frame: the menu needs 1 / (1/100 + 1/90) ticks, the controls 100.
    EXPECT_NEAR(menuGone, 47.4 / 2, 1);
    EXPECT_NEAR(shown, 50, 1);
    EXPECT_FALSE(logic->display.login_layer->visible);
    EXPECT_EQ(logic->display.skin_layer->alpha, 1);
}

TEST_F(ChooserTest, ArrowsSitAtTheEdgesAndOkBelowTheCentre) {
    openFully();
    Logic& g = *logic;
    const Rect prev = g.chooser.prevskinbtn->ii->bounds(nullptr);
    const Rect next = g.chooser.nextskinbtn->ii->bounds(nullptr);
    const double w = prev.width, h = prev.height;
    EXPECT_GT(w, 0);
    EXPECT_EQ(g.chooser.prevskinbtn->ii->scaleX, -1); // mirrored about its own left edge
    // Being mirrored, the button reaches leftwards from its anchor, so its right edge lies at 146,
    // as far from the left side as the other arrow's left edge is from the right side.
    EXPECT_DOUBLE_EQ(prev.x + prev.width, 146);
    EXPECT_DOUBLE_EQ(prev.y, 240 - h / 2);
    EXPECT_DOUBLE_EQ(next.x, 800 - 146);
    EXPECT_DOUBLE_EQ(next.width, w);
    EXPECT_DOUBLE_EQ(next.y, 240 - h / 2);
    // These are the holder's own x and y, not stage coordinates like the bounds above.
    EXPECT_EQ(g.chooser.skinokbtn->holder->x, 0);
    EXPECT_EQ(g.chooser.skinokbtn->holder->y, 150);
}

TEST_F(ChooserTest, ArrowsStepThroughTheSkinsAndWrapAtBothEnds) {
    openFully();
    Logic& g = *logic;
    ASSERT_EQ(g.state.snake->rcv, 39);
    calls.clear();
    // Skin 43 is the last, so the fifth step wraps to 0, and the first step back wraps to 43
    // again.
    for (int expected : {40, 41, 42, 43, 0}) {
        tap(g.chooser.nextskinbtn);
        EXPECT_EQ(g.state.snake->rcv, expected);
        tick();
    }
    tap(g.chooser.prevskinbtn);
    EXPECT_EQ(g.state.snake->rcv, 43);
    tap(g.chooser.prevskinbtn);
    EXPECT_EQ(g.state.snake->rcv, 42);
    // Five steps forward and two back, one click each.
    EXPECT_EQ(count("Click"), 7);
    // The look follows: skin 42 wears its own colours and an antenna.
    EXPECT_EQ(g.state.snake->rbcs, g.skins.sequence(42));
    EXPECT_TRUE(g.state.snake->antenna);
}

namespace {

// Whether the batch holds the quads of `text` as the chooser lays out the skin's number.
bool shows(const Logic& g, const std::string& text) {
    QuadBatch expected;
    g.glyphs.drawText(text, expected, 0, 0, 30, 0xFFFFFF, 1, 1);
    const auto& want = expected.run().quads();
    const auto& got = g.chooser.skin_number_batch->run().quads();
    // An empty expectation is refused, otherwise text without any quads would match an empty
    // batch.
    return !want.empty() && want.size() == got.size() &&
           std::memcmp(want.data(), got.data(), want.size() * sizeof(BatchQuad)) == 0;
}

} // namespace

// Counted from 1, out of all the skins, and following every step.
TEST_F(ChooserTest, TheSkinsNumberShowsAboveThePreview) {
    openFully();
    Logic& g = *logic;
    EXPECT_TRUE(shows(g, "40 / 44"));
    // Shows that the comparison tells two numbers of the same length apart.
    EXPECT_FALSE(shows(g, "41 / 44"));
    const struct {
        const std::shared_ptr<Button>& btn;
        const char* text;
    } steps[] = {{g.chooser.nextskinbtn, "41 / 44"}, {g.chooser.nextskinbtn, "42 / 44"}, {g.chooser.nextskinbtn, "43 / 44"},
                 {g.chooser.nextskinbtn, "44 / 44"}, {g.chooser.nextskinbtn, "1 / 44"},  {g.chooser.prevskinbtn, "44 / 44"}};
    for (const auto& step : steps) {
        tap(step.btn);
        // No frame runs between tap and check: the number changes with the tap itself.
        EXPECT_TRUE(shows(g, step.text)) << step.text;
    }
    // Above the preview's head and tail, centred on the screen.
    const Rect number = g.chooser.skin_number_batch->bounds(nullptr);
    EXPECT_NEAR(number.x + number.width / 2, 400, 1);
    // The preview's tail swings 15 units either way of the centre line at 240, and the number has
    // to stay clear of that.
    EXPECT_LT(number.bottom(), 240 - 15 - 15);
}

TEST_F(ChooserTest, OkKeepsTheSkinForTheNextMatchAndTheNextOpening) {
    openFully();
    Logic& g = *logic;
    tap(g.chooser.nextskinbtn);
    tap(g.chooser.skinokbtn);
    EXPECT_EQ(g.getSo("snakercv"), "40"); // at once, not when the fade ends
    tick();
    EXPECT_EQ(storedOnDisk("snakercv"), "40") << "a chosen skin reaches the disk with the next frame";
    closeFully();

    // Closing removed the preview snake, so the match's new snake must get 40 from what OK stored.
    g.startMatch();
    ASSERT_TRUE(g.state.snake);
    EXPECT_EQ(g.state.snake->rcv, 40);
    g.resetGame();

    g.chooser.openSkinChooser();
    EXPECT_EQ(g.state.snake->rcv, 40);
}

TEST_F(ChooserTest, OkDuringTheFadeInFadesOutFromThereAndTheMenuComesBackAtOnce) {
    Logic& g = *logic;
    g.chooser.openSkinChooser();
    // Twenty ticks, enough to start both fades and too few to finish either.
    tick(10);
    const double reached = g.chooser.cska;
    const double menu = g.jcfr;
    ASSERT_GT(reached, 0);
    ASSERT_LT(reached, 1);
    ASSERT_LT(menu, 1);
    calls.clear();
    tap(g.chooser.skinokbtn);

    EXPECT_TRUE(g.ending_skin);
    EXPECT_FALSE(g.playing);
    EXPECT_FALSE(g.controls.connected);
    // A time 5000 ms in the past, so the menu starts to return with the very next frame.
    EXPECT_DOUBLE_EQ(g.dead_mtm, clock.now() - 5000);
    // The menu had not gone yet, so it needs no preparing to come back.
    EXPECT_EQ(calls, (std::vector<std::string>{"stop music", "Click"}));

    tick();
    EXPECT_LT(g.jcfr, menu);
    // The fade turns round at the value it had reached and does not jump to 1 first.
    EXPECT_DOUBLE_EQ(g.chooser.cska, reached - 0.02);
    for (double last = g.chooser.cska; g.choosing_skin; last = g.chooser.cska) {
        tick();
        // Once closing, the controls may only get fainter.
        ASSERT_LE(g.chooser.cska, last);
    }
    closeFully();

    EXPECT_EQ(g.chooser.cska, 0);
    EXPECT_FALSE(g.display.skin_layer->visible);
    EXPECT_TRUE(chooserButtonsDisabled());
    EXPECT_FALSE(g.ending_skin);
    EXPECT_TRUE(g.display.stats_layer->visible);
    EXPECT_TRUE(g.state.snakes.empty());
    EXPECT_FALSE(g.state.snake);
    EXPECT_FALSE(g.playing);
    EXPECT_EQ(g.jcfr, 0);
    EXPECT_EQ(g.display.login_layer->alpha, 1);
    // Closing the chooser uses the same dead_mtm as the end of a match, but must show no ad and
    // report no score.
    EXPECT_EQ(count("ad"), 0);
    EXPECT_EQ(count("score"), 0);
}

TEST_F(ChooserTest, OkAfterTheMenuHadGoneBringsItBackAndTheZoomInEndsFirst) {
    openFully();
    Logic& g = *logic;
    calls.clear();
    tap(g.chooser.skinokbtn);
    // "menu back" comes only when the menu had gone completely; in the test before, with jcfr
    // below 1, it is absent.
    EXPECT_EQ(calls, (std::vector<std::string>{"menu back", "stop music", "Click"}));
    EXPECT_TRUE(g.display.login_layer->visible);
    // Visible again but fully transparent, so that it fades in from nothing.
    EXPECT_EQ(g.display.login_layer->alpha, 0);

    // 84 ticks of zoom-in against 100 of fade-out: the preview goes with the menu's return.
    const int menuBack = tickUntil([&] { return g.dead_mtm == kNoDeath; });
    EXPECT_NEAR(menuBack, 84 / 2, 1);
    EXPECT_TRUE(g.choosing_skin);
    EXPECT_GT(g.chooser.cska, 0);
    // The menu's return has already removed the preview, although the controls need about 16 more
    // ticks.
    EXPECT_FALSE(g.state.snake);
    const int faded = menuBack + tickUntil([&] { return !g.choosing_skin; });
    EXPECT_NEAR(faded, 50, 1);
    EXPECT_EQ(count("ad"), 0);
    EXPECT_EQ(count("score"), 0);
}

TEST_F(ChooserTest, PressesWhileClosedDoNothingAndWhileClosingOnlyClick) {
    Logic& g = *logic;
    // Called directly, since the buttons are disabled while the chooser is closed.
    g.chooser.previousSkin();
    g.chooser.nextSkin();
    g.chooser.confirmSkin();
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(g.ending_skin);

    openFully();
    tap(g.chooser.skinokbtn);
    tick();
    calls.clear();
    const int skin = g.state.snake->rcv;
    tap(g.chooser.nextskinbtn);
    tap(g.chooser.prevskinbtn);
    tap(g.chooser.skinokbtn);
    EXPECT_EQ(g.state.snake->rcv, skin);
    // Three taps but two clicks: one of the three makes no sound while the chooser closes.
    EXPECT_EQ(calls, (std::vector<std::string>{"Click", "Click"}));
}

TEST_F(ChooserTest, PreviewWavesItsTailWhileItsHeadStaysBesideTheCentre) {
    openFully();
    Logic& g = *logic;
    const Snake& s = *g.state.snake;
    double low = 0, high = 0;
    for (int n = 0; n < 120; ++n) {
        // Taken before the frame to measure its slide. std::remainder below turns a wrap into 0:
        // from 1 to 511 the sum is 1 - 511 - 2 = -512, a whole tile.
        const double bgx = g.display.bgx;
        tick();
        EXPECT_EQ(s.xx, half());
        EXPECT_EQ(s.yy, half());
        EXPECT_EQ(g.display.view_xx, half() - 104);
        const double tail = s.pts.front()->yy - half();
        // A full swing takes 2 pi * 19, about 119, in units of fr.
        EXPECT_NEAR(tail, std::cos(g.fr / 19) * 15, 1e-9);
        low = std::min(low, tail);
        high = std::max(high, tail);
        // Next to the head the swing is a twenty-second of the tail's.
        EXPECT_LE(std::abs(s.pts.back()->yy - half()), 15.0 / 22 + 1e-9);
        // Only y waves; the spacing along x stays as it was on opening.
        for (size_t i = 0; i < s.pts.size(); ++i) EXPECT_EQ(s.pts[i]->xx, half() - 10 * (22 - static_cast<double>(i)));
        // The arena slides left by the frame's two ticks, within one tile's wrap.
        EXPECT_NEAR(std::remainder(bgx - g.display.bgx - 2, 512), 0, 1e-9);
    }
    // Nearly the full 15 must be reached on both sides, so a preview that stands still would fail.
    EXPECT_LT(low, -14.5);
    EXPECT_GT(high, 14.5);

    // Drawn at a zoom of about 1, the head 104 units right of the screen centre.
    EXPECT_NEAR(g.display.gameholder_layer->scaleX, 0.9998, 1e-12);
    // The view lies 104 left of the head, and 104 * 0.9998 = 103.98, hence the tolerance.
    EXPECT_NEAR((s.xx + g.display.game_layer->x) * g.display.gameholder_layer->scaleX, 104, 0.05);
}

TEST_F(ChooserTest, DoubleTapInTheChooserSoundsButDoesNotBoost) {
    openFully();
    calls.clear();
    tapAt(300, 100);
    clock.advance(100);
    // 100 ms later and 10 units away on each axis still counts as a double tap.
    tapAt(310, 110);
    EXPECT_EQ(count("Boost"), 1);
    // A frame has to run before the check, so that a boost taken up only by the frame would show
    // too.
    tick();
    EXPECT_FALSE(logic->state.snake->accelerating);
    EXPECT_FALSE(logic->state.snake_wmd);
}

// The menu's buttons are back while the chooser's controls still fade out. A tap there must not
// lose the game to the reset that ends the fade.
TEST_F(ChooserTest, TheFadeOutsEndLeavesWhatTheMenuStartedMeanwhile) {
    openFully();
    Logic& g = *logic;
    g.chooser.confirmSkin();
    // Stops in the gap between the two fades, when the menu is back and the controls are still
    // visible.
    ASSERT_GT(tickUntil([&] { return g.dead_mtm == kNoDeath; }), 0);
    ASSERT_TRUE(g.choosing_skin);

    g.chooser.openSkinChooser(); // refused: the chooser is still closing
    EXPECT_FALSE(g.state.snake);
    EXPECT_FALSE(g.playing);

    g.startMatch();
    // Runs past the end of the fade, where a reset would take the new match's snake away.
    ASSERT_GT(tickUntil([&] { return !g.choosing_skin; }), 0);
    EXPECT_TRUE(g.single_player);
    EXPECT_TRUE(g.playing);
    ASSERT_TRUE(g.state.snake);
    EXPECT_FALSE(g.state.snake->dead);
    EXPECT_TRUE(g.display.stats_layer->visible);
}

} // namespace kv
