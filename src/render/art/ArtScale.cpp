#include "render/art/ArtScale.h"

#include "platform/bitmap/RasterBundle.h"
#include "render/Textures.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {
constexpr double kUnitsHigh = 480;
} // namespace

int artScale(int stageHeight, int maxTextureSide) {
    // The fewest texels a unit that the screen magnifies by at most half a texel more.
    const double root = stageHeight / kUnitsHigh;
    int scale = std::clamp(static_cast<int>(std::ceil(root - 0.5)), 1, kMostTexelsPerUnit);
    while (scale > 1 && maxTextureSide < Textures::sheetSideAt(scale)) --scale;
    return scale;
}

} // namespace kv
