#pragma once

namespace kv {

// Strength of a dying snake's flash: it swells and pulses as the body fades, 0 at both ends.
double deathFlashFactor(double dead_amt);
// Opacity of the body images while a snake fades in after birth and out after death.
double bodyAlpha(double alive_amt, double dead_amt);
// The width of segment j's images on a body `base` wide: the four at the head swell by `swell`
// each step toward it.
inline double segmentWidth(double base, double swell, int j) { return j < 4 ? base * (1 + (4 - j) * swell) : base; }

} // namespace kv
