#pragma once

#include <cstdint>

namespace kv {

enum class TouchPhase { Begin, Move, End };

// The id the mouse uses when it stands in for a finger. Finger ids from the system are never
// negative, so this one cannot collide with a real finger.
inline constexpr int64_t kMouseTouchId = -1;

// One touch point in drawable pixels, origin at the top-left corner. `id` stays the same for
// one finger from Begin to End.
struct TouchEvent {
    int64_t id = 0;
    TouchPhase phase = TouchPhase::Begin;
    float x = 0;
    float y = 0;
};

} // namespace kv
