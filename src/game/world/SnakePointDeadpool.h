#pragma once

#include "game/world/SnakePoint.h"

#include <memory>
#include <vector>

namespace kv {

// A stack of spare body points, so that laying a point in the frame loop allocates nothing.
// Slots stay once used: `len` slots exist, the first `end_pos` hold a point.
struct SnakePointDeadpool {
    // Slots for the spare points of a busy arena, taken at once: a slot added in a match would
    // move them all.
    static constexpr size_t kRoom = 8192;

    // Reserves the slots at once (see kRoom).
    SnakePointDeadpool() { os.reserve(kRoom); }

    std::vector<std::unique_ptr<SnakePoint>> os;
    int len = 0;
    int end_pos = 0;

    // Keeps a body point the world no longer uses, for the next one laid.
    void add(std::unique_ptr<SnakePoint> point);
    // The most recently added spare point, or none when the pool is empty.
    std::unique_ptr<SnakePoint> get();
};

} // namespace kv
