#pragma once

#include <cstdint>

namespace kv {

class Logic;

// The steering controls' share of each touch, in the order the touch handlers call them.
// Positions are logical units of the top-left frame.
namespace steering {

// The boost and move-controls buttons take a touch before anything else. True: consumed.
bool preempt(Logic& g, int64_t id, double x, double y);
// False when the touch is to be ignored entirely (a finger is already down in arrow and
// joystick modes); in classic mode every finger is let go.
bool admitTouch(Logic& g);
// The touch may become a new finger or the steering touch.
void startSteering(Logic& g, int64_t id, double x, double y);
// False when processing of the move stops here.
bool moveSteering(Logic& g, int64_t id, double x, double y);
// False when processing of the end stops here.
bool endSteering(Logic& g, int64_t id);

} // namespace steering
} // namespace kv
