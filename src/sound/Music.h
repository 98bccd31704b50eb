#pragma once

#include "sound/Score.h"

namespace kv::music {

// Nothing in the music needs more than 11 kHz (the shaker's hiss is the brightest), so half the
// effects' rate loses nothing and halves the work of making it at start-up.
constexpr int kRate = 22050;
constexpr double kSeconds = score::kSeconds;

} // namespace kv::music
