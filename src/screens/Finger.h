#pragma once

#include <cstdint>

namespace kv {

// The touch id of a finger, steering touch or boost press that no touch holds.
constexpr int64_t kNoTouch = -1;

// One arrow-mode touch: the arrow it holds while down, and its fly-off once released. Positions
// are in the centre frame.
struct Finger {
    int64_t touch_id = kNoTouch;
    double xx = 0, yy = 0;   // the arrow point
    double rx = 0, ry = 0;   // the drawn arrow point, easing toward (xx, yy)
    double ofx = 0, ofy = 0; // the arrow point when the touch began
    double sx = 0, sy = 0;   // the touch position when it began
    double avx = 0, avy = 0; // heading when released, unit vector
    double a = 0;            // arrow alpha, up to 0.85
    bool dead = false;       // released: flying off and fading
    double dead_fr = 0;
    bool accel = false;      // the snake boosts while this is the current finger
    double accel_a = 0;      // strength of the boost glow, 0..1
    double accel_fr = 0;     // phase of its pulse
};

} // namespace kv
