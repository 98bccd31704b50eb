#pragma once

#include "platform/core/Geometry.h"
#include "platform/core/Matrix.h"

namespace kv {

// Where a vector clip is drawn into a bitmap of its own and how big that bitmap is: the clip's
// painted bounds moved to a one-texel margin, the margin scaled along with the clip.
struct ClipPlacement {
    Matrix m;
    int width = 0, height = 0;
};

// The placement of a clip with painted `bounds` drawn `scale` texels a unit.
ClipPlacement placeClip(const Rect& bounds, double scale);

} // namespace kv
