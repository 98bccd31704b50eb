#pragma once

#include <vector>

namespace kv {

// One point of a body trail. Points moved by the tightening pass keep easing records so that
// they are drawn gliding from their old place instead of jumping.
struct SnakePoint {
    double xx = 0, yy = 0;
    double fx = 0, fy = 0; // drawn offset: the sum of the active easing records
    double da = 0;         // fade of a dying point, 0..1
    double ebx = 0, eby = 0; // offset from the previous point when this one was laid
    bool dying = false;
    // Easing records: offset x, offset y, age in half-ticks, mode. The arrays only grow; `eiu`
    // records are in use, so a point that eases again reuses the slots.
    std::vector<double> exs, eys, efs, ems;
    int eiu = 0;

    // Makes the point fresh at (x, y) for a new place in a body.
    void reset(double x, double y, double offsetX, double offsetY);
    // Appends an easing record of the given offset, age 0.
    void addEasing(double offsetX, double offsetY);
};

} // namespace kv
