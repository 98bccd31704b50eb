#pragma once

#include "platform/bitmap/Filters.h"

#include <vector>

namespace kv {

class Bitmap;

// Texel values in the range 0..1, `channels` interleaved per texel, rows top to bottom.
struct Plane {
    int width = 0;
    int height = 0;
    int channels = 1;
    std::vector<float> values;
};

// Repeated box blur in place. Everything beyond the plane's edges counts as `edge`.
void blurPlane(Plane& plane, double blurX, double blurY, int quality, float edge);

// The blur and the drop shadow filters over a whole bitmap, in place.
void applyBlur(Bitmap& bitmap, const BlurFilter& filter);
void applyDropShadow(Bitmap& bitmap, const DropShadowFilter& filter);

} // namespace kv
