/*
 * Checks how touches become the snake's heading and boost in the three control modes, and where
 * the on-screen controls sit. A touch changes the controls and the wanted heading at once; the
 * next frame passes the heading on to the snake as wang, so tests run a frame before they read it.
 * Boosting comes either from the boost button or from holding the second touch of a double tap,
 * and ends when that touch is lifted. Time moves only when a test moves it, by wait() or by
 * frames, so gaps between taps are exact.
 */
#include "screens/input/InputFixture.h"

#include <cmath>
#include <numbers>

namespace kv {

using test::InputFixture;

namespace {
constexpr double pi = std::numbers::pi;

// 768 x 480: the screen centre (384, 240) lies on the 3-unit grid of steering points, so a touch
// straight below or beside it has no sideways offset.
struct SteeringTest : InputFixture {
    void SetUp() override {
        InputFixture::SetUp();
        // Has to be set before prepare(), which each test calls for itself, because the layout is
        // made there.
        stage.stageWidth = 768;
    }
    // Valid only once startMatch() has made a snake.
    Snake& snake() { return *logic->state.snake; }
    // Moves the clock without running a frame. Tests use it to let the 400 ms of a double tap run
    // out between touches.
    void wait(double ms) { clock.advance(ms); }
};
} // namespace

TEST_F(SteeringTest, ClassicHeadsForTheTouchSeenFromTheCentreOutsideTheDeadZone) {
    prepare();
    startMatch(ControlMode::classic);
    // Offsets from the screen centre. y grows downwards, so a touch straight below gives pi / 2,
    // and headings run from 0 up to 2 * pi: (-99, -99) gives 5 * pi / 4, not -3 * pi / 4.
    struct Case {
        double dx, dy;
        bool steers;
        double target;
    };
    for (Case c : {Case{10, 5, false, 0}, Case{100, 0, true, 0}, Case{0, 100, true, pi / 2}, Case{-12, 9, false, 0},
                   Case{-99, -99, true, 5 * pi / 4}}) {
        const double before = snake().wang;
        wait(1000);
        // The touch has begun and ended before the frame runs, and still its heading has to be
        // taken over.
        tap(1, cx(c.dx), cy(c.dy));
        frame();
        if (c.steers)
            EXPECT_NEAR(snake().wang, c.target, 1e-12) << c.dx << ", " << c.dy;
        else
            EXPECT_EQ(snake().wang, before) << c.dx << ", " << c.dy;
    }
}

TEST_F(SteeringTest, ClassicSecondFingerTakesOverAndItsLiftEndsSteering) {
    prepare();
    startMatch(ControlMode::classic);
    begin(1, cx(150), cy(0));
    frame();
    EXPECT_NEAR(snake().wang, 0, 1e-12);
    begin(2, cx(0), cy(150));
    frame();
    EXPECT_NEAR(snake().wang, pi / 2, 1e-12);
    // Lifting the second finger ends steering altogether. The first one is still on the screen,
    // but it does not get the control back.
    end(2, cx(0), cy(150));
    move(1, cx(-150), cy(0));
    frame();
    EXPECT_NEAR(snake().wang, pi / 2, 1e-12) << "the first finger no longer steers";
    EXPECT_FALSE(logic->controls.control_touch_down);
}

TEST_F(SteeringTest, JoystickSteersFromItsCentreAndKeepsItsKnobAtTwentyFour) {
    prepare();
    startMatch(ControlMode::joystick);
    Logic& g = *logic;
    const double jx = g.state.jsx, jy = g.state.jsy;
    // Measured from the screen centre: the joystick stands 90 units from the left edge and 111
    // from the bottom, at (-294, 129).
    ASSERT_EQ(jx, 90 - 384);
    ASSERT_EQ(jy, 240 - 111); // clear of the length lines below it
    EXPECT_EQ(g.images.joystick_ii->x, jx);
    EXPECT_EQ(g.images.joystick_ii->y, jy);

    // The heading is taken from the joystick's centre: 300 units to its right gives 0. The knob
    // follows in that direction, but only 24 units far.
    begin(1, cx(6), cy(jy)); // level with the joystick, far to its right
    frame();
    EXPECT_NEAR(snake().wang, 0, 1e-12);
    EXPECT_NEAR(g.images.joystick_ii->x, jx + 24, 1e-9);
    EXPECT_NEAR(g.images.joystick_ii->y, jy, 1e-9);

    // Distance has no effect, only direction: 3 units above the centre also put the knob 24 units
    // out.
    move(1, cx(jx), cy(jy - 3)); // just above the centre: still 24 out
    frame();
    EXPECT_NEAR(snake().wang, 3 * pi / 2, 1e-12);
    EXPECT_NEAR(g.images.joystick_ii->x, jx, 1e-9);
    EXPECT_NEAR(g.images.joystick_ii->y, jy - 24, 1e-9);

    begin(2, cx(6), cy(jy)); // the first touch keeps the joystick
    frame();
    EXPECT_NEAR(snake().wang, 3 * pi / 2, 1e-12);
    end(2, cx(6), cy(jy));

    end(1, cx(jx), cy(jy - 3));
    frames(5);
    EXPECT_NEAR(g.images.joystick_ii->y, jy - 24, 1e-9) << "the knob stays where it was";
    EXPECT_NEAR(snake().wang, 3 * pi / 2, 1e-12) << "and so does the heading";
}

TEST_F(SteeringTest, ArrowStartsAheadOfTheHeadAndMovesWithTheFinger) {
    prepare();
    startMatch(ControlMode::arrows);
    Logic& g = *logic;
    const double heading = g.state.twang;
    // The arrow does not start under the finger but this far ahead of the head, along the present
    // heading and scaled with the snake and the zoom.
    const double reach = 39 * snake().sc * g.state.gsc;
    begin(1, cx(-200), cy(-60));
    ASSERT_EQ(g.controls.finger_count, 1);
    // The reference outlives the touch: a released finger stays in the list until it has faded
    // out, so f can still be read at the end of the test.
    Finger& f = *g.controls.fingers[0];
    EXPECT_EQ(g.controls.cur_finger, &f);
    EXPECT_NEAR(f.xx, reach * std::cos(heading), 1e-9);
    EXPECT_NEAR(f.yy, reach * std::sin(heading), 1e-9);
    EXPECT_EQ(f.a, 0);

    move(1, cx(-100), cy(-60)); // 100 units to the right
    EXPECT_NEAR(f.xx, reach * std::cos(heading) + 100, 1e-9);
    EXPECT_NEAR(f.yy, reach * std::sin(heading), 1e-9);
    // The steering point is the arrow's position rounded to the nearest multiple of 3, for example
    // 100 to 99. The heading comes from the rounded point, not from f.xx and f.yy.
    EXPECT_EQ(g.state.xm, 3 * std::floor(f.xx / 3 + 0.5));
    EXPECT_EQ(g.state.twang, std::atan2(g.state.ym, g.state.xm));
    frame();
    // atan2 also gives negative angles, so the wanted heading is wrapped before it is compared
    // with the snake's.
    EXPECT_NEAR(snake().wang, World::wrapAngle(g.state.twang), 1e-12);

    // While the finger is down another touch is ignored, unless it is on the boost button.
    const double lastTap = g.controls.ltxx;
    begin(2, cx(100), cy(-100));
    EXPECT_EQ(g.controls.finger_count, 1);
    EXPECT_EQ(g.controls.ltxx, lastTap) << "not even the double-tap test sees it";
    begin(3, cx(g.controls.bsx), cy(g.controls.bsy));
    EXPECT_TRUE(g.controls.boosting);
    EXPECT_TRUE(snake().accelerating);
    EXPECT_EQ(sounds, std::vector<std::string>{"Boost"});
    move(3, cx(0), cy(0));
    EXPECT_NEAR(f.xx, reach * std::cos(heading) + 100, 1e-9) << "the boost touch does not move the arrow";
    end(3, cx(0), cy(0));
    EXPECT_FALSE(g.controls.boosting);
    EXPECT_FALSE(snake().accelerating);

    end(1, cx(-100), cy(-60));
    EXPECT_TRUE(f.dead);
    // At the release the finger keeps the heading as a unit vector.
    EXPECT_NEAR(f.avx, std::cos(g.state.twang), 1e-12);
    EXPECT_NEAR(f.avy, std::sin(g.state.twang), 1e-12);
}

TEST_F(SteeringTest, DoubleTapBoostsWhileTheSecondTouchIsHeld) {
    prepare();
    startMatch(ControlMode::arrows);
    struct Case {
        const char* what;
        double gap, dx, dy, wander;
        bool boosts;
    };
    // The gap has to be shorter than 400 ms. Nearness is judged on each axis by itself: 91 units
    // both ways passes, though that is about 129 in a straight line, while 92 on one axis fails.
    const Case cases[] = {
        {"quick and near", 399, 91, -91, 0, true},
        {"400 ms apart", 400, 0, 0, 0, false},
        {"92 units apart", 100, 92, 0, 0, false},
        {"92 units below", 100, 0, 92, 0, false},
        {"first tap moved 40", 100, 0, 0, 40, true},
        {"first tap moved 41", 100, 0, 0, 41, false},
    };
    const double x = cx(-200), y = cy(-50);
    for (const Case& c : cases) {
        // Keeps the last touch of one case from pairing with the first touch of the next.
        wait(1000);
        begin(1, x, y);
        // The finger comes back to its starting point before the release, so the 41 unit case
        // fails only because the farthest point of the tap is remembered.
        if (c.wander > 0) move(1, x, y + c.wander);
        end(1, x, y);
        wait(c.gap);
        begin(2, x + c.dx, y + c.dy);
        EXPECT_EQ(snake().accelerating, c.boosts) << c.what;
        EXPECT_EQ(logic->controls.double_tap_accel, c.boosts) << c.what;
        frames(3);
        end(2, x + c.dx, y + c.dy);
        EXPECT_FALSE(snake().accelerating) << c.what;
        EXPECT_FALSE(logic->controls.double_tap_accel) << c.what;
    }
    // One sound for each of the two cases that boost; the frames in between do not repeat it.
    EXPECT_EQ(sounds, (std::vector<std::string>{"Boost", "Boost"}));
}

TEST_F(SteeringTest, ClassicDoubleTapEndsWithTheSteeringTouch) {
    prepare();
    startMatch(ControlMode::classic);
    tap(1, cx(100), cy(0));
    // No time has passed since the tap, so this counts as a double tap. In classic mode the same
    // touch also steers, and its lift has to end both.
    begin(2, cx(100), cy(0));
    EXPECT_TRUE(snake().accelerating);
    end(2, cx(100), cy(0));
    EXPECT_FALSE(snake().accelerating);
    EXPECT_FALSE(logic->controls.double_tap_accel);
}

// Touch ids come back for later touches; a button pressed long ago by the same id must not
// swallow the release that ends a double-tap boost.
TEST_F(SteeringTest, ReleaseOverAnOldPressOfTheSameIdStillEndsTheBoost) {
    prepare();
    int clicks = 0;
    button(100, 100, 100, 50, clicks);
    tap(1, 150, 120);
    ASSERT_EQ(clicks, 1);
    startMatch(ControlMode::arrows);
    wait(1000);
    // Outside the button, which spans 100 to 200 across, so this tap and the next touch belong to
    // steering.
    tap(1, 300, 130);
    begin(1, 300, 130);
    ASSERT_TRUE(snake().accelerating);
    // Drags the boosting touch over the button that id 1 clicked earlier. The release there has to
    // reach the controls, and must not click, because this press began elsewhere.
    move(1, 150, 120);
    end(1, 150, 120);
    EXPECT_FALSE(snake().accelerating);
    EXPECT_EQ(clicks, 1);
}

TEST_F(SteeringTest, DoubleTapInTheSkinChooserOnlySounds) {
    prepare();
    Logic& g = *logic;
    tap(1, 100, 100);
    tap(1, 100, 100);
    EXPECT_TRUE(sounds.empty()) << "on the menu a double tap does nothing";

    // Sets the two flags by hand to stand for the skin chooser, without opening that screen.
    g.choosing_skin = true;
    g.controls.connected = true;
    wait(1000);
    tap(1, 100, 100);
    tap(1, 100, 100);
    EXPECT_EQ(sounds, std::vector<std::string>{"Boost"});
    EXPECT_FALSE(g.state.snake_wmd);
}

TEST_F(InputFixture, ControlsSitInTheCornersAndSwapWhenFlipped) {
    stage.stageWidth = 1024;
    stage.stageHeight = 768; // a logical screen of 640 x 480
    prepare();
    Logic& g = *logic;
    struct Place {
        double bsx, bsy, jsx, jsy, mmx, mmy;
    };
    // Flipping mirrors the boost button and the joystick about the middle, 152 to -152 and -230 to
    // 230. The minimap is not mirrored: it moves to a place of its own at (-318, 95).
    const Place normal{152, 120, -230, 129, 224, 144}, flipped{-152, 120, 230, 129, -318, 95};
    auto expectPlace = [&](const Place& p, const char* what) {
        EXPECT_EQ(g.images.boost_ii->x, p.bsx) << what;
        EXPECT_EQ(g.images.boost_ii->y, p.bsy) << what;
        EXPECT_EQ(g.images.joystick_bg_ii->x, p.jsx) << what;
        EXPECT_EQ(g.images.joystick_bg_ii->y, p.jsy) << what;
        EXPECT_EQ(g.images.minimap_ii->x, p.mmx) << what;
        EXPECT_EQ(g.images.minimap_ii->y, p.mmy) << what;
    };
    expectPlace(normal, "normal");
    EXPECT_EQ(g.images.flippa_ii->x, 0);
    EXPECT_EQ(g.images.flippa_ii->y, 6 - 240);

    startMatch(ControlMode::joystick);
    // The button's point (320, 32), in units of the top-left frame, divided by 0.625 units a pixel
    // gives (512, 51.2).
    const double flipX = 320 / 0.625, flipY = 32 / 0.625; // the move-controls button, in pixels
    tap(1, flipX, flipY);
    EXPECT_TRUE(g.controls.flipped_controls);
    EXPECT_EQ(g.getSo("flipped_controls"), "yes");
    expectPlace(flipped, "flipped");
    // Zero makes the next frame place the marker again. Otherwise it would stay where the minimap
    // used to be until its next regular update.
    EXPECT_EQ(g.controls.locu_mtm, 0) << "the marker follows on the next frame";
    frame();
    EXPECT_EQ(storedOnDisk("flipped_controls"), "yes") << "the layout reaches the disk with the next frame";
    // The snake's head is still close to the middle of the map, so the marker lies close to the
    // minimap's own centre, 47 units from its corner.
    EXPECT_NEAR(g.images.myloc_ii->x, 47 + flipped.mmx, 0.5);

    tap(1, flipX, flipY);
    EXPECT_FALSE(g.controls.flipped_controls);
    EXPECT_EQ(g.getSo("flipped_controls"), "no");
    expectPlace(normal, "back");

    g.setSo("flipped_controls", "yes");
    g.controls.buildControls();
    EXPECT_TRUE(g.controls.flipped_controls) << "read back when the screens are built";
}

TEST_F(InputFixture, BoostButtonTakesTouchesWithin140UnitsOfItsCentre) {
    stage.stageWidth = 1024;
    stage.stageHeight = 768;
    prepare();
    startMatch(ControlMode::arrows);
    Logic& g = *logic;
    const double px = 0.625; // logical units per pixel
    // The centre for touches is (200, 120) from the middle of the screen, here (520, 360). It is
    // not the picture's x, which is 152 on a screen of this size.
    const double bx = 320 + 200, by = 240 + 120;
    begin(1, (bx - 139) / px, by / px);
    EXPECT_TRUE(g.controls.boosting);
    // A touch taken by the boost button must not start an arrow as well.
    EXPECT_EQ(g.controls.finger_count, 0);
    end(1, (bx - 139) / px, by / px);
    EXPECT_FALSE(g.controls.boosting);

    begin(2, bx / px, (by - 141) / px);
    EXPECT_FALSE(g.controls.boosting);
    EXPECT_EQ(g.controls.finger_count, 1) << "an ordinary touch";
    end(2, bx / px, (by - 141) / px);
}

TEST_F(SteeringTest, PreEmptionNeedsALiveSnakeInArrowOrJoystickMode) {
    prepare();
    Logic& g = *logic;
    tap(1, cx(g.controls.bsx), cy(g.controls.bsy));
    EXPECT_FALSE(g.controls.boosting) << "no match";
    startMatch(ControlMode::classic);
    // With no boost button in classic mode, the same place steers like the rest of the screen.
    begin(1, cx(g.controls.bsx), cy(g.controls.bsy));
    EXPECT_FALSE(g.controls.boosting) << "classic mode has no boost button";
    EXPECT_TRUE(g.controls.control_touch_down);
    end(1, cx(g.controls.bsx), cy(g.controls.bsy));
    g.state.control_mode = ControlMode::arrows;
    // Neither a boost nor an arrow may start for a dead snake, even on the button's centre.
    snake().dead = true;
    begin(1, cx(g.controls.bsx), cy(g.controls.bsy));
    EXPECT_FALSE(g.controls.boosting) << "dead snake";
    EXPECT_EQ(g.controls.finger_count, 0);
}

TEST_F(SteeringTest, BoostButtonBrightensWhileHeldAndFingersFadeAfterRelease) {
    prepare();
    startMatch(ControlMode::arrows);
    Logic& g = *logic;
    EXPECT_EQ(g.images.boost_ii->alpha, 0.3) << "idle";
    begin(1, cx(g.controls.bsx), cy(g.controls.bsy));
    frame();
    // fr - lfr is the number of ticks that the last frame counted for.
    EXPECT_NEAR(g.controls.boost_a, 0.3 + (g.fr - g.lfr) * 0.05, 1e-9) << "rises by 0.05 a tick";
    frames(10);
    // The rise from 0.3 to 0.6 takes six ticks, and then it stops exactly at 0.6.
    EXPECT_EQ(g.controls.boost_a, 0.6);
    EXPECT_EQ(g.images.boost_ii->alpha, 0.6);
    end(1, cx(g.controls.bsx), cy(g.controls.bsy));
    frames(10);
    EXPECT_EQ(g.images.boost_ii->alpha, 0.3);

    // A held finger grows to 0.85; with the snake drawn faster than its boost threshold it glows.
    begin(2, cx(-100), cy(-100));
    // Borrowed from the controls' list. It must not be used after the frames that remove the
    // finger further down.
    Finger* f = g.controls.cur_finger;
    frames(40);
    EXPECT_EQ(f->a, 0.85);
    EXPECT_EQ(f->accel_a, 0);
    snake().tsp = snake().fsp + 1;
    frame();
    EXPECT_TRUE(f->accel);
    EXPECT_GT(f->accel_a, 0);
    EXPECT_GT(f->accel_fr, 0);

    // Released, the current finger fades slowly; once a newer finger exists it goes quickly.
    end(2, cx(-100), cy(-100));
    frame();
    // What one frame takes from the current finger. The next frame is equally long, so the two
    // losses can be compared directly.
    const double slow = 0.85 - f->a;
    begin(3, cx(-100), cy(-100));
    ASSERT_EQ(g.controls.finger_count, 2);
    const double before = f->a;
    frame();
    // The newer touch made this finger an old one, which fades six times as fast.
    EXPECT_NEAR(before - f->a, 6 * slow, 1e-9);
    frames(20);
    EXPECT_EQ(g.controls.finger_count, 1) << "faded out and removed";
    EXPECT_EQ(g.controls.fingers[0].get(), g.controls.cur_finger);
    EXPECT_GT(g.controls.cur_finger->a, 0);
}

TEST_F(SteeringTest, MatchStartShowsTheModesControlsAndTheResetClearsTouches) {
    prepare();
    Logic& g = *logic;
    struct Case {
        int mode;
        bool joystick, buttons;
    };
    for (Case c : {Case{1, false, false}, Case{2, false, true}, Case{3, true, true}}) {
        // Moves the knob away, so that the check below shows the match start putting it back, even
        // in the modes that hide it.
        g.images.joystick_ii->x = 0;
        startMatch(static_cast<ControlMode>(c.mode));
        EXPECT_EQ(g.images.joystick_bg_ii->visible, c.joystick) << c.mode;
        EXPECT_EQ(g.images.joystick_ii->visible, c.joystick) << c.mode;
        EXPECT_EQ(g.images.joystick_ii->x, g.state.jsx) << c.mode;
        EXPECT_EQ(g.images.boost_ii->visible, c.buttons) << c.mode;
        EXPECT_EQ(g.images.flippa_ii->visible, c.buttons) << c.mode;
        begin(1, cx(g.controls.bsx), cy(g.controls.bsy));
        begin(2, cx(-100), cy(-100));
        // Both touches are still held here, and the reset has to clear what they started without
        // waiting for their releases.
        g.resetGame();
        EXPECT_FALSE(g.controls.boosting);
        EXPECT_EQ(g.controls.boost_a, 0);
        EXPECT_EQ(g.images.boost_ii->alpha, 0);
        EXPECT_FALSE(g.controls.control_touch_down);
        EXPECT_FALSE(g.controls.double_tap_accel);
        EXPECT_EQ(g.controls.finger_count, 0);
        EXPECT_EQ(g.controls.cur_finger, nullptr);
        // The late releases arrive after the reset and free both ids for the next case.
        end(1, cx(g.controls.bsx), cy(g.controls.bsy));
        end(2, cx(-100), cy(-100));
        wait(1000);
    }
    // The last case was joystick mode, with all four pictures showing, so each of them has
    // something to hide.
    g.controls.hideControls();
    EXPECT_FALSE(g.images.boost_ii->visible || g.images.flippa_ii->visible || g.images.joystick_ii->visible ||
                 g.images.joystick_bg_ii->visible);
}

TEST_F(SteeringTest, MinimapMarkerFollowsTheHeadOnceASecond) {
    prepare();
    startMatch(ControlMode::arrows);
    Logic& g = *logic;
    const double r = g.state.gameRadius;
    auto expected = [&](double x, double y) {
        // Maps the world onto a disc of radius 37 around the minimap's centre. A head at x = r
        // gives mmx + 47, and one at the right edge, x = 2 * r, gives mmx + 84.
        return std::pair{47 + g.controls.mmx + 37 * (x - r) / r, 47 + g.controls.mmy + 37 * (y - r) / r};
    };
    auto [x0, y0] = expected(snake().xx, snake().yy);
    EXPECT_NEAR(g.images.myloc_ii->x, x0, 0.05);
    EXPECT_NEAR(g.images.myloc_ii->y, y0, 0.05);
    const double placed = g.images.myloc_ii->x;
    // Half a radius to the right is 18.5 units on the minimap, far more than the tolerances, so a
    // marker that moved too early or not at all is noticed.
    snake().xx += r / 2;
    frames(10);
    EXPECT_EQ(g.images.myloc_ii->x, placed);
    frames(60);
    auto [x1, y1] = expected(snake().xx, snake().yy);
    // A wider tolerance than at the start, because the snake has gone on moving since the marker
    // was last placed.
    EXPECT_NEAR(g.images.myloc_ii->x, x1, 0.2);
    EXPECT_NEAR(g.images.myloc_ii->y, y1, 0.2);
}

TEST_F(InputFixture, StoredControlModeFollowsTheNumberRule) {
    prepare();
    Logic& g = *logic;
    // A fraction is cut off, not rounded: "1.9" gives 1. A leading zero is refused, so "03" gives
    // 2 and not 3, as do numbers outside 1 to 3 and plain text.
    for (auto [text, mode] : {std::pair{"1", 1}, {"3", 3}, {"2.5", 2}, {"1.9", 1}, {"0", 2}, {"4", 2}, {"03", 2}, {"x", 2}}) {
        g.setSo("control_mode", text);
        g.state.control_mode = static_cast<ControlMode>(0); // no mode: the stored one must replace it
        g.controls.buildControls();
        EXPECT_EQ(modeNumber(g.state.control_mode), mode) << text;
    }
}

} // namespace kv
