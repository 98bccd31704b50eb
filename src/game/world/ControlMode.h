#pragma once

namespace kv {

// How a touch steers. The numbers are the ones stored under "control_mode" and dumped.
enum class ControlMode { classic = 1, arrows = 2, joystick = 3 };

// The stored and dumped number of a mode.
constexpr int modeNumber(ControlMode mode) { return static_cast<int>(mode); }

} // namespace kv
