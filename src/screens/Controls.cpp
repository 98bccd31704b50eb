#include "screens/Controls.h"

#include "screens/StoreNumbers.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {

constexpr double kMinimapSize = 94;
// The minimap's top-left corner sits this far in from the right and bottom edges.
constexpr double kMinimapInset = 96;
// Half the side of the boost button's picture on screen (300 texels at scale 0.4) and of the
// joystick base's with its glow (168 at 0.7).
constexpr double kBoostHalf = 60;
constexpr double kJoystickHalf = 59;
// Top of the length lines above the bottom edge: line 1 at -36 and its glyph margin above that.
constexpr double kHudTop = 39;
// Clear space between the overlay's controls, and between them and the HUD lines.
constexpr double kGap = 12;

void place(const std::shared_ptr<Image>& image, double x, double y) {
    if (!image) return;
    image->x = x;
    image->y = y;
}

void show(const std::shared_ptr<Image>& image, bool visible) {
    if (image) image->visible = visible;
}

// A stored mode counts when it is a number in 1..3; a fraction there is cut to its whole part.
ControlMode storedMode(StoreView& store) {
    double value = 0;
    if (!canonicalNumber(store.getSo("control_mode"), value) || value < modeNumber(ControlMode::classic) ||
        value > modeNumber(ControlMode::joystick))
        return ControlMode::arrows;
    return static_cast<ControlMode>(static_cast<int>(value));
}

} // namespace

// The joystick only in its own mode, its knob back at the centre; boost and move-controls in
// the two modes that have no other way to boost or to reach them.
void Controls::showForMode() {
    const WorldState& w = links_.state;
    const ImageState& im = links_.images;
    const bool joystick = w.control_mode == ControlMode::joystick;
    const bool buttons = w.control_mode == ControlMode::arrows || w.control_mode == ControlMode::joystick;
    show(im.joystick_bg_ii, joystick);
    show(im.joystick_ii, joystick);
    place(im.joystick_ii, w.jsx, w.jsy);
    show(im.boost_ii, buttons);
    show(im.flippa_ii, buttons);
}

void Controls::clearTouches() {
    boosting = false;
    boost_a = 0;
    if (links_.images.boost_ii) links_.images.boost_ii->alpha = 0;
    control_touch_down = false;
    double_tap_accel = false;
    finger_count = 0;
    cur_finger = nullptr;
    connected = false;
}

void Controls::animateBoostButton() {
    const double before = boost_a;
    const double step = links_.vfr * 0.05;
    boost_a = boosting ? std::min(0.6, boost_a + step) : std::max(0.3, boost_a - step);
    if (boost_a != before && links_.images.boost_ii) links_.images.boost_ii->alpha = boost_a;
}

void Controls::removeFinger(int i) {
    const int last = --finger_count;
    if (fingers[static_cast<size_t>(i)].get() == cur_finger) cur_finger = nullptr;
    std::swap(fingers[static_cast<size_t>(i)], fingers[static_cast<size_t>(last)]);
}

void Controls::animateFingers() {
    const auto& snake = links_.state.snake;
    if (snake && cur_finger) cur_finger->accel = snake->tsp > snake->fsp;
    const double vfr = links_.vfr;
    for (int i = finger_count - 1; i >= 0; --i) {
        Finger& f = *fingers[static_cast<size_t>(i)];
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
        f.a -= vfr * (&f == cur_finger ? 0.01 : 0.06);
        if (f.a <= 0) removeFinger(i);
    }
}

void Controls::buildControls() {
    links_.state.control_mode = storedMode(links_.store);
    flipped_controls = links_.store.getSo("flipped_controls") == "yes";
}

// The boost button sits beside the minimap, towards the middle, with a gap between them; the
// joystick sits above the length lines. Flipped, the boost button and the joystick swap sides and
// the minimap goes with the boost button, lifted over the length lines of that corner.
void Controls::repositionControls() {
    WorldState& w = links_.state;
    const ImageState& im = links_.images;
    const int mww2 = links_.display.mww2, mhh2 = links_.display.mhh2;
    bsx = mww2 - (kMinimapInset + kGap + kBoostHalf);
    bsy = mhh2 - 120;
    w.jsx = 90 - mww2;
    // On a step of the 3-unit steering grid, so that a finger level with the joystick steers
    // straight sideways.
    w.jsy = mhh2 - 3 * std::ceil((kHudTop + kGap + kJoystickHalf) / 3);
    mmx = mww2 - kMinimapInset;
    mmy = mhh2 - kMinimapInset;
    if (flipped_controls) {
        bsx = -bsx;
        w.jsx = -w.jsx;
        mmx = -mmx - kMinimapSize;
        mmy = mhh2 - (kHudTop + kGap + kMinimapSize);
    }
    place(im.boost_ii, bsx, bsy);
    place(im.joystick_bg_ii, w.jsx, w.jsy);
    place(im.joystick_ii, w.jsx, w.jsy);
    place(im.minimap_ii, mmx, mmy);
}

// After a resize the minimap marker follows at the next frame, as it does after a flip.
void Controls::layoutControls() {
    repositionControls();
    place(links_.images.flippa_ii, 0, 6 - links_.display.mhh2);
    locu_mtm = 0;
}

void Controls::hideControls() {
    const ImageState& im = links_.images;
    show(im.joystick_bg_ii, false);
    show(im.joystick_ii, false);
    show(im.boost_ii, false);
    show(im.flippa_ii, false);
}

// The arena disc maps onto a circle of radius 37 around the middle of the minimap. The marker
// moves once a second, not every frame.
void Controls::moveLocationMarker() {
    const auto& snake = links_.state.snake;
    if (!snake || links_.currentTime - locu_mtm <= 1000) return;
    locu_mtm = links_.currentTime;
    const double r = links_.state.gameRadius;
    place(links_.images.myloc_ii, 47 + mmx + 37 * (snake->xx - r) / r, 47 + mmy + 37 * (snake->yy - r) / r);
}

// The match's overlay gives way to the menu wherever the menu shows: it fades in as the menu zooms
// away at the start of a match and out as the menu comes back after a death, so that the
// leaderboard and the controls never lie under the menu's buttons.
void Controls::fadeOverlay() {
    const DisplayState& d = links_.display;
    if (!d.stats_layer || !d.login_layer) return;
    d.stats_layer->alpha = d.login_layer->visible ? 1 - d.login_layer->alpha : 1;
}

void Controls::easeArrows() {
    const auto& snake = links_.state.snake;
    if (finger_count > 0 && (!snake || snake->dead)) finger_count = 0;
    // Nothing is drawn before the arrow pictures exist, and nothing eases either.
    if (!links_.images.arrow_ii || !links_.images.arrow_add_ii) return;
    for (int i = 0; i < finger_count; ++i) {
        Finger& f = *fingers[static_cast<size_t>(i)];
        const double ease = std::abs(f.xx - f.rx) + std::abs(f.yy - f.ry) < 40 ? 0.2 : 0.6;
        f.rx += (f.xx - f.rx) * ease;
        f.ry += (f.yy - f.ry) * ease;
    }
}

void Controls::animateControls() {
    fadeOverlay();
    animateBoostButton();
    animateFingers();
    moveLocationMarker();
}

} // namespace kv
