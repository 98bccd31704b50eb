#pragma once

namespace kv {

// Strength of a dying snake's flash: it swells and pulses as the body fades, 0 at both ends.
double deathFlashFactor(double dead_amt);
// Opacity of the body images while a snake fades in after birth and out after death.
double bodyAlpha(double alive_amt, double dead_amt);

} // namespace kv
