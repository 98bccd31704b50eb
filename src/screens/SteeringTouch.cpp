#include "screens/Controls.h"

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

} // namespace

bool Controls::liveSnake() const {
    const WorldState& w = links_.state;
    return !links_.choosing_skin && w.snake && !w.snake->dead;
}

void Controls::setSteeringFromTouch(double x, double y) {
    links_.state.xm = quantised(x) - links_.display.mww2;
    links_.state.ym = quantised(y) - links_.display.mhh2;
}

void Controls::setSteeringFromFinger(const Finger& f) {
    links_.state.xm = quantised(f.xx);
    links_.state.ym = quantised(f.yy);
}

// The knob shows the direction from the joystick centre to the steering point, always at the
// same distance from the centre.
void Controls::placeKnob() {
    const WorldState& w = links_.state;
    const auto& knob = links_.images.joystick_ii;
    if (!knob) return;
    const double a = std::atan2(w.ym - w.jsy, w.xm - w.jsx);
    knob->x = w.jsx + kKnobReach * std::cos(a);
    knob->y = w.jsy + kKnobReach * std::sin(a);
}

void Controls::release(Finger& f) {
    f.dead = true;
    f.avx = std::cos(links_.state.twang);
    f.avy = std::sin(links_.state.twang);
}

Finger& Controls::newFinger() {
    if (finger_count == static_cast<int>(fingers.size())) fingers.push_back(std::make_unique<Finger>());
    Finger& f = *fingers[static_cast<size_t>(finger_count++)];
    f = Finger{};
    return f;
}

void Controls::startFinger(int64_t id, double x, double y) {
    WorldState& w = links_.state;
    Finger& f = newFinger();
    f.touch_id = id;
    f.avx = std::cos(w.twang);
    f.avy = std::sin(w.twang);
    const double reach = w.snake->sc * w.gsc * kArrowStart;
    f.xx = f.rx = f.ofx = f.avx * reach;
    f.yy = f.ry = f.ofy = f.avy * reach;
    f.sx = x - links_.display.mww2;
    f.sy = y - links_.display.mhh2;
    f.a = 0;
    cur_finger = &f;
    had_fingers = true;
    setSteeringFromFinger(f);
    w.twang = std::atan2(w.ym, w.xm);
}

void Controls::toggleFlip() {
    flipped_controls = !flipped_controls;
    links_.store.saveSo("flipped_controls", flipped_controls ? "yes" : "no");
    locu_mtm = 0;
    repositionControls();
}

// The boost and move-controls buttons take a touch before anything else. True: consumed.
bool Controls::preempt(int64_t id, double x, double y) {
    const ControlMode mode = links_.state.control_mode;
    if (!liveSnake() || (mode != ControlMode::arrows && mode != ControlMode::joystick)) return false;
    const double mww2 = links_.display.mww2, mhh2 = links_.display.mhh2;
    if (std::hypot(x - (mww2 + bsx), y - (mhh2 + bsy)) < kBoostReach) {
        boosting = true;
        links_.playSound("Boost");
        double_tap_accel = false;
        links_.world.setAcceleration(true);
        boost_touch_id = id;
        return true;
    }
    if (std::hypot(x - mww2, y - kFlipCentreY) < kFlipReach) {
        toggleFlip();
        return true;
    }
    return false;
}

// False when the touch is to be ignored entirely (a finger is already down in arrow and
// joystick modes); in classic mode every finger is let go.
bool Controls::admitTouch() {
    for (int i = 0; i < finger_count; ++i) {
        Finger& f = *fingers[static_cast<size_t>(i)];
        if (f.dead) continue;
        if (links_.state.control_mode != ControlMode::classic) return false;
        release(f);
    }
    return true;
}

// The touch may become a new finger or the steering touch.
void Controls::startSteering(int64_t id, double x, double y) {
    if (!liveSnake()) return;
    const ControlMode mode = links_.state.control_mode;
    if (mode == ControlMode::arrows) {
        startFinger(id, x, y);
        return;
    }
    // In classic mode the newest touch takes over; the joystick keeps its first touch.
    if (control_touch_down && mode != ControlMode::classic) return;
    setSteeringFromTouch(x, y);
    if (mode == ControlMode::joystick) placeKnob();
    control_touch_down = true;
    control_touch_id = id;
}

// False when processing of the move stops here.
bool Controls::moveSteering(int64_t id, double x, double y) {
    if (std::abs(x - ltxx) > kTapWander || std::abs(y - ltyy) > kTapWander) ltxx = ltyy = kNoTap;
    if (boosting && id == boost_touch_id) return false;
    WorldState& w = links_.state;
    if (w.control_mode == ControlMode::arrows) {
        for (int i = 0; i < finger_count; ++i) {
            Finger& f = *fingers[static_cast<size_t>(i)];
            if (f.dead || f.touch_id != id) continue;
            // The arrow point moves exactly as far as the finger has moved since it touched down.
            f.xx = f.ofx + (x - links_.display.mww2) - f.sx;
            f.yy = f.ofy + (y - links_.display.mhh2) - f.sy;
            setSteeringFromFinger(f);
            if (&f == cur_finger) w.twang = std::atan2(w.ym, w.xm);
        }
    } else if (control_touch_down && id == control_touch_id) {
        setSteeringFromTouch(x, y);
        if (w.control_mode == ControlMode::joystick) placeKnob();
    }
    return true;
}

// False when processing of the end stops here.
bool Controls::endSteering(int64_t id) {
    if (boosting && id == boost_touch_id) {
        boosting = false;
        links_.world.setAcceleration(false);
        return false;
    }
    if (control_touch_down && id == control_touch_id) {
        control_touch_down = false;
        if (double_tap_accel) {
            double_tap_accel = false;
            links_.world.setAcceleration(false);
        }
        return false;
    }
    for (int i = 0; i < finger_count; ++i) {
        Finger& f = *fingers[static_cast<size_t>(i)];
        if (!f.dead && f.touch_id == id) release(f);
    }
    return true;
}

// A second tap soon after and near the first boosts while it is held. In the skin chooser the
// sound plays but the preview snake does not speed up (setAcceleration refuses there).
void Controls::unhandledInputDown(double x, double y) {
    const double now = links_.clock.now();
    if ((links_.single_player || connected) && now - last_touch_mtm < kDoubleTapMs &&
        std::abs(x - ltxx) < kDoubleTapReach && std::abs(y - ltyy) < kDoubleTapReach) {
        double_tap_accel = true;
        links_.world.setAcceleration(true);
        links_.playSound("Boost");
    }
    last_touch_mtm = now;
    ltxx = x;
    ltyy = y;
}

void Controls::unhandledInputUp(double, double) {
    if (!links_.state.snake_wmd || !double_tap_accel) return;
    double_tap_accel = false;
    links_.world.setAcceleration(false);
}

} // namespace kv
