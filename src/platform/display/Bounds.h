#pragma once

#include "platform/core/Matrix.h"

#include <algorithm>

namespace kv {

// Grows an axis-aligned box point by point; starts empty.
class BoundsBuilder {
public:
    // Widens the box to take in `p`.
    void add(Point p) {
        if (empty_) {
            minX_ = maxX_ = p.x;
            minY_ = maxY_ = p.y;
            empty_ = false;
            return;
        }
        minX_ = std::min(minX_, p.x);
        maxX_ = std::max(maxX_, p.x);
        minY_ = std::min(minY_, p.y);
        maxY_ = std::max(maxY_, p.y);
    }
    // True until the first point; the box round every point added.
    bool empty() const { return empty_; }
    Rect rect() const { return {minX_, minY_, maxX_ - minX_, maxY_ - minY_}; }

private:
    bool empty_ = true;
    double minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;
};

} // namespace kv
