/*
 * Stacks spare points by moving ownership, growing the vector only when every slot is full.
 */
#include "game/world/SnakePointDeadpool.h"

namespace kv {

void SnakePointDeadpool::add(std::unique_ptr<SnakePoint> point) {
    if (end_pos == len) {
        os.push_back(std::move(point));
        ++len;
    } else {
        os[static_cast<size_t>(end_pos)] = std::move(point);
    }
    ++end_pos;
}

std::unique_ptr<SnakePoint> SnakePointDeadpool::get() {
    if (end_pos < 1) return nullptr;
    --end_pos;
    // The slot stays behind as null for add to refill.
    return std::move(os[static_cast<size_t>(end_pos)]);
}

} // namespace kv
