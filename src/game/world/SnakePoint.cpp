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
    auto slot = static_cast<size_t>(eiu);
    if (slot == exs.size()) {
        exs.push_back(offsetX);
        eys.push_back(offsetY);
        efs.push_back(0);
        ems.push_back(2);
    } else {
        exs[slot] = offsetX;
        eys[slot] = offsetY;
        efs[slot] = 0;
        ems[slot] = 2;
    }
    ++eiu;
}

} // namespace kv
