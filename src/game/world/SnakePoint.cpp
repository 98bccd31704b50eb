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
            if (eases[static_cast<size_t>(i)].age > eases[static_cast<size_t>(oldest)].age) oldest = i;
        dropEasing(oldest);
    }
    eases[static_cast<size_t>(eiu)] = {offsetX, offsetY, 0};
    ++eiu;
}

void SnakePoint::dropEasing(int slot) {
    eases[static_cast<size_t>(slot)] = eases[static_cast<size_t>(eiu - 1)];
    --eiu;
}

} // namespace kv
