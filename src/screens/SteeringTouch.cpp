#include "game/Logic.h"
#include "screens/TouchSteps.h"

#include <cmath>

namespace kv {

namespace {

constexpr double kBoostReach = 140;  // the boost button takes touches this far from its centre
constexpr double kFlipReach = 40;    // likewise the move-controls button
constexpr double kFlipCentreY = 32;  // its centre, top-left frame
constexpr double kKnobReach = 24;
constexpr double kArrowStart = 39;   // ahead of the drawn head, at snake scale and zoom 1
constexpr double kDoubleTapMs = 400;
constexpr double kDoubleTapReach = 92;
constexpr double kTapWander = 40;

// Steering points move in steps of 3 units, so that small jitter of a held finger does not
// re-steer the snake every frame.
double quantised(double v) { return 3 * std::floor(v / 3 + 0.5); }

bool liveSnake(const Logic& g) { return !g.choosing_skin && g.snake && !g.snake->dead; }

void setSteeringFromTouch(Logic& g, double x, double y) {
    g.xm = quantised(x) - g.mww2;
    g.ym = quantised(y) - g.mhh2;
}

void setSteeringFromFinger(Logic& g, const Finger& f) {
    g.xm = quantised(f.xx);
    g.ym = quantised(f.yy);
}

// The knob shows the direction from the joystick centre to the steering point, always at the
// same distance from the centre.
void placeKnob(Logic& g) {
    if (!g.joystick_ii) return;
    const double a = std::atan2(g.ym - g.jsy, g.xm - g.jsx);
    g.joystick_ii->x = g.jsx + kKnobReach * std::cos(a);
    g.joystick_ii->y = g.jsy + kKnobReach * std::sin(a);
}

void release(Logic& g, Finger& f) {
    f.dead = true;
    f.avx = std::cos(g.twang);
    f.avy = std::sin(g.twang);
}

Finger& newFinger(Logic& g) {
    if (g.finger_count == static_cast<int>(g.fingers.size())) g.fingers.push_back(std::make_unique<Finger>());
    Finger& f = *g.fingers[static_cast<size_t>(g.finger_count++)];
    f = Finger{};
    return f;
}

void startFinger(Logic& g, int64_t id, double x, double y) {
    Finger& f = newFinger(g);
    f.touch_id = id;
    f.avx = std::cos(g.twang);
    f.avy = std::sin(g.twang);
    const double reach = g.snake->sc * g.gsc * kArrowStart;
    f.xx = f.rx = f.ofx = f.avx * reach;
    f.yy = f.ry = f.ofy = f.avy * reach;
    f.sx = x - g.mww2;
    f.sy = y - g.mhh2;
    f.a = 0;
    g.cur_finger = &f;
    g.had_fingers = true;
    setSteeringFromFinger(g, f);
    g.twang = std::atan2(g.ym, g.xm);
}

void toggleFlip(Logic& g) {
    g.flipped_controls = !g.flipped_controls;
    g.saveSo("flipped_controls", g.flipped_controls ? "yes" : "no");
    g.locu_mtm = 0;
    g.repositionControls();
}

} // namespace

namespace steering {

bool preempt(Logic& g, int64_t id, double x, double y) {
    if (!liveSnake(g) || (g.control_mode != ControlMode::arrows && g.control_mode != ControlMode::joystick)) return false;
    if (std::hypot(x - (g.mww2 + g.bsx), y - (g.mhh2 + g.bsy)) < kBoostReach) {
        g.boosting = true;
        g.playSound("Boost");
        g.double_tap_accel = false;
        g.world.setAcceleration(true);
        g.boost_touch_id = id;
        return true;
    }
    if (std::hypot(x - g.mww2, y - kFlipCentreY) < kFlipReach) {
        toggleFlip(g);
        return true;
    }
    return false;
}

bool admitTouch(Logic& g) {
    for (int i = 0; i < g.finger_count; ++i) {
        Finger& f = *g.fingers[static_cast<size_t>(i)];
        if (f.dead) continue;
        if (g.control_mode != ControlMode::classic) return false;
        release(g, f);
    }
    return true;
}

void startSteering(Logic& g, int64_t id, double x, double y) {
    if (!liveSnake(g)) return;
    if (g.control_mode == ControlMode::arrows) {
        startFinger(g, id, x, y);
        return;
    }
    // In classic mode the newest touch takes over; the joystick keeps its first touch.
    if (g.control_touch_down && g.control_mode != ControlMode::classic) return;
    setSteeringFromTouch(g, x, y);
    if (g.control_mode == ControlMode::joystick) placeKnob(g);
    g.control_touch_down = true;
    g.control_touch_id = id;
}

bool moveSteering(Logic& g, int64_t id, double x, double y) {
    if (std::abs(x - g.ltxx) > kTapWander || std::abs(y - g.ltyy) > kTapWander) g.ltxx = g.ltyy = kNoTap;
    if (g.boosting && id == g.boost_touch_id) return false;
    if (g.control_mode == ControlMode::arrows) {
        for (int i = 0; i < g.finger_count; ++i) {
            Finger& f = *g.fingers[static_cast<size_t>(i)];
            if (f.dead || f.touch_id != id) continue;
            // The arrow point moves exactly as far as the finger has moved since it touched down.
            f.xx = f.ofx + (x - g.mww2) - f.sx;
            f.yy = f.ofy + (y - g.mhh2) - f.sy;
            setSteeringFromFinger(g, f);
            if (&f == g.cur_finger) g.twang = std::atan2(g.ym, g.xm);
        }
    } else if (g.control_touch_down && id == g.control_touch_id) {
        setSteeringFromTouch(g, x, y);
        if (g.control_mode == ControlMode::joystick) placeKnob(g);
    }
    return true;
}

bool endSteering(Logic& g, int64_t id) {
    if (g.boosting && id == g.boost_touch_id) {
        g.boosting = false;
        g.world.setAcceleration(false);
        return false;
    }
    if (g.control_touch_down && id == g.control_touch_id) {
        g.control_touch_down = false;
        if (g.double_tap_accel) {
            g.double_tap_accel = false;
            g.world.setAcceleration(false);
        }
        return false;
    }
    for (int i = 0; i < g.finger_count; ++i) {
        Finger& f = *g.fingers[static_cast<size_t>(i)];
        if (!f.dead && f.touch_id == id) release(g, f);
    }
    return true;
}

} // namespace steering

// A second tap soon after and near the first boosts while it is held. In the skin chooser the
// sound plays but the preview snake does not speed up (setAcceleration refuses there).
void Logic::unhandledInputDown(double x, double y) {
    const double now = stage.clock.now();
    if ((single_player || connected) && now - last_touch_mtm < kDoubleTapMs && std::abs(x - ltxx) < kDoubleTapReach &&
        std::abs(y - ltyy) < kDoubleTapReach) {
        double_tap_accel = true;
        world.setAcceleration(true);
        playSound("Boost");
    }
    last_touch_mtm = now;
    ltxx = x;
    ltyy = y;
}

void Logic::unhandledInputUp(double, double) {
    if (!snake_wmd || !double_tap_accel) return;
    double_tap_accel = false;
    world.setAcceleration(false);
}

} // namespace kv
