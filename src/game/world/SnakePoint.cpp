/*
 * Readies points for a new place in a body and keeps their easing records packed in the first eiu
 * slots.
 */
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
    // Old records need no clearing: addEasing overwrites a slot before counting it.
    eiu = 0;
}

void SnakePoint::addEasing(double offsetX, double offsetY) {
    if (eiu == kEasings) {
        int oldest = 0;
        for (int i = 1; i < eiu; ++i)
            if (ages[static_cast<size_t>(i)] > ages[static_cast<size_t>(oldest)]) oldest = i;
        dropEasing(oldest);
    }
    ages[static_cast<size_t>(eiu)] = 0;
    eases[static_cast<size_t>(eiu)] = {offsetX, offsetY};
    ++eiu;
}

// Needs slot below eiu. Order is not kept, hence the age search in addEasing.
void SnakePoint::dropEasing(int slot) {
    const auto to = static_cast<size_t>(slot), last = static_cast<size_t>(eiu - 1);
    ages[to] = ages[last];
    eases[to] = eases[last];
    --eiu;
}

} // namespace kv
