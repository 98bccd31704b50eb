#pragma once

#include "screens/Finger.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kv {

// Where no tap began: so far from any touch that no second tap counts as near it.
constexpr double kNoTap = 2147483647;

// The steering controls' state under its short names. The steering point, the control mode, the
// joystick centre and the boost request live with the world (WorldState), which reads them.
struct ControlsState {
    // --- steering touches
    bool flipped_controls = false;
    bool control_touch_down = false; // a steering touch is held (classic and joystick)
    int64_t control_touch_id = kNoTouch;
    bool boosting = false; // the boost button is held
    int64_t boost_touch_id = kNoTouch;
    double boost_a = 0; // alpha of the boost button
    bool double_tap_accel = false;
    double last_touch_mtm = 0; // wall-clock ms of the last touch that reached the double-tap test
    double ltxx = kNoTap, ltyy = kNoTap; // where it began; voided by a move

    // --- arrow-mode fingers: the first finger_count entries are in use, the rest are kept for reuse
    std::vector<std::unique_ptr<Finger>> fingers;
    int finger_count = 0;
    Finger* cur_finger = nullptr; // the newest finger
    bool had_fingers = false;     // arrows were drawn since the arrow batches were last cleared

    // --- placement, centre frame
    double bsx = 0, bsy = 0; // boost button centre
    double mmx = 0, mmy = 0; // minimap top-left corner
    double locu_mtm = 0;     // last move of the minimap marker

    // Set while the skin chooser's preview runs; lets a double tap there play its sound.
    bool connected = false;
};

} // namespace kv
