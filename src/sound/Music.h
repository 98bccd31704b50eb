#pragma once

#include "sound/Score.h"

namespace kv::music {

// The music holds little above 5 kHz, so half the effects' rate loses next to nothing and halves
// the work of making it at start-up.
constexpr int kRate = 22050;
constexpr double kSeconds = score::kSeconds;

} // namespace kv::music
