#include "game/world/SnakePoint.h"

#include <cstddef>

namespace kv {

void SnakePoint::reset(double x, double y, double offsetX, double offsetY) {
    xx = x;
    yy = y;
    fx = fy = 0;
    da = 0;
    ebx = offsetX;
    eby = offsetY;
    dying = false;
    eiu = 0;
}

void SnakePoint::addEasing(double offsetX, double offsetY) {
    if (eiu == kEasings) {
        int oldest = 0;
        for (int i = 1; i < eiu; ++i)
            if (efs[static_cast<size_t>(i)] > efs[static_cast<size_t>(oldest)]) oldest = i;
        dropEasing(oldest);
    }
    const auto slot = static_cast<size_t>(eiu);
    exs[slot] = offsetX;
    eys[slot] = offsetY;
    efs[slot] = 0;
    ++eiu;
}

void SnakePoint::dropEasing(int slot) {
    const auto to = static_cast<size_t>(slot), last = static_cast<size_t>(eiu - 1);
    exs[to] = exs[last];
    eys[to] = eys[last];
    efs[to] = efs[last];
    --eiu;
}

} // namespace kv
