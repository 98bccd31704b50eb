#include "game/Logic.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {

constexpr double kMinimapSize = 94;

void place(const std::shared_ptr<Image>& image, double x, double y) {
    if (!image) return;
    image->x = x;
    image->y = y;
}

void show(const std::shared_ptr<Image>& image, bool visible) {
    if (image) image->visible = visible;
}

// A stored mode counts when it is a number in 1..3; a fraction there is cut to its whole part.
ControlMode storedMode(Logic& g) {
    double value = 0;
    if (!canonicalNumber(g.getSo("control_mode"), value) || value < modeNumber(ControlMode::classic) ||
        value > modeNumber(ControlMode::joystick))
        return ControlMode::arrows;
    return static_cast<ControlMode>(static_cast<int>(value));
}

// The joystick only in its own mode, its knob back at the centre; boost and move-controls in
// the two modes that have no other way to boost or to reach them.
void showForMode(Logic& g) {
    const bool joystick = g.control_mode == ControlMode::joystick;
    const bool buttons = g.control_mode == ControlMode::arrows || g.control_mode == ControlMode::joystick;
    show(g.joystick_bg_ii, joystick);
    show(g.joystick_ii, joystick);
    place(g.joystick_ii, g.jsx, g.jsy);
    show(g.boost_ii, buttons);
    show(g.flippa_ii, buttons);
}

void clearTouches(Logic& g) {
    g.boosting = false;
    g.boost_a = 0;
    if (g.boost_ii) g.boost_ii->alpha = 0;
    g.control_touch_down = false;
    g.double_tap_accel = false;
    g.finger_count = 0;
    g.cur_finger = nullptr;
    g.connected = false;
}

void animateBoostButton(Logic& g) {
    const double before = g.boost_a;
    const double step = g.vfr * 0.05;
    g.boost_a = g.boosting ? std::min(0.6, g.boost_a + step) : std::max(0.3, g.boost_a - step);
    if (g.boost_a != before && g.boost_ii) g.boost_ii->alpha = g.boost_a;
}

void removeFinger(Logic& g, int i) {
    const int last = --g.finger_count;
    if (g.fingers[static_cast<size_t>(i)].get() == g.cur_finger) g.cur_finger = nullptr;
    std::swap(g.fingers[static_cast<size_t>(i)], g.fingers[static_cast<size_t>(last)]);
}

void animateFingers(Logic& g) {
    if (g.snake && g.cur_finger) g.cur_finger->accel = g.snake->tsp > g.snake->fsp;
    const double vfr = g.vfr;
    for (int i = g.finger_count - 1; i >= 0; --i) {
        Finger& f = *g.fingers[static_cast<size_t>(i)];
        if (f.accel) {
            f.accel_a = std::min(1.0, f.accel_a + vfr * 0.02);
            f.accel_fr += vfr * 0.22;
        } else if (f.accel_a > 0) {
            f.accel_a = std::max(0.0, f.accel_a - vfr * 0.03);
            f.accel_fr += vfr * 0.22;
        }
        if (!f.dead) {
            f.a = std::min(0.85, f.a + vfr * 0.03);
            continue;
        }
        f.dead_fr += vfr * 0.01;
        // An older arrow makes way quickly for the newest one.
        f.a -= vfr * (&f == g.cur_finger ? 0.01 : 0.06);
        if (f.a <= 0) removeFinger(g, i);
    }
}

} // namespace

void Logic::buildControls() {
    control_mode = storedMode(*this);
    flipped_controls = getSo("flipped_controls") == "yes";
    showControls = [this] { showForMode(*this); };
    clearControls = [this] { clearTouches(*this); };
}

void Logic::repositionControls() {
    bsx = mww2 - 120;
    bsy = mhh2 - 120;
    jsx = 90 - mww2;
    jsy = mhh2 - 90;
    mmx = mww2 - 96;
    mmy = mhh2 - 96;
    if (flipped_controls) {
        bsx = -bsx;
        jsx = -jsx;
        mmx = -mmx - kMinimapSize;
        mmy = mmy - 28;
    }
    place(boost_ii, bsx, bsy);
    place(joystick_bg_ii, jsx, jsy);
    place(joystick_ii, jsx, jsy);
    place(minimap_ii, mmx, mmy);
}

// After a resize the minimap marker follows at the next frame, as it does after a flip.
void Logic::layoutControls() {
    repositionControls();
    place(flippa_ii, 0, 6 - mhh2);
    locu_mtm = 0;
}

void Logic::hideControls() {
    show(joystick_bg_ii, false);
    show(joystick_ii, false);
    show(boost_ii, false);
    show(flippa_ii, false);
}

// The arena disc maps onto a circle of radius 37 around the middle of the minimap. The marker
// moves once a second, not every frame.
void Logic::moveLocationMarker() {
    if (!snake || currentTime - locu_mtm <= 1000) return;
    locu_mtm = currentTime;
    const double r = gameRadius;
    place(myloc_ii, 47 + mmx + 37 * (snake->xx - r) / r, 47 + mmy + 37 * (snake->yy - r) / r);
}

void Logic::animateControls() {
    animateBoostButton(*this);
    animateFingers(*this);
    moveLocationMarker();
}

} // namespace kv
