/*
 * Places a clip by whole units, so its fractional position survives the move, and rounds the
 * bitmap size up.
 */
#include "platform/bitmap/ClipPlacement.h"

#include <cmath>

namespace kv {

ClipPlacement placeClip(const Rect& bounds, double scale) {
    ClipPlacement p;
    p.m = Matrix::translation(1 - std::floor(bounds.x), 1 - std::floor(bounds.y));
    if (scale != 1) p.m.scale(scale, scale);
    // A width of 20.5 at scale 2 gives 22.5, rounded to 23, then 46.
    p.width = static_cast<int>(std::ceil(std::ceil(bounds.width + 2) * scale));
    p.height = static_cast<int>(std::ceil(std::ceil(bounds.height + 2) * scale));
    return p;
}

} // namespace kv
