#pragma once

#include "render/ImageState.h"

#include <numbers>

namespace kv {

// A cover reaches half a spacing along the trail, or the largest square's half side where that
// is smaller; where the spacing is plainly the smaller (as along most bodies) the division that
// would tell is left out, which does not change which one it is.
constexpr double kCoverSlack = std::numbers::sqrt2 * (1 + 1e-9);

// What a body's shadow rings are worked out from besides each ring's group (ShadowRing).
struct RingBody {
    const Segment* segments;
    const BodyImage* looks; // of the segments
    int count;              // of segments laid
    double base, swell;     // the segments' widths, as segmentWidth takes them
    double sep;             // the body's spacing
    double pivotX, pivotY;  // of the ring's image
    double width, height;   // of the ring's picture, in units
    double pixels;          // the screen area of a unit of the batch, 0 where nothing is hidden
    double holePixels;      // the screen pixels a hole must spare to be left out
};

// Works out rings[0, n) from their groups as Renderer::shadowRing does one by one, to the bit:
// four rings a lane each, with AVX2. Only where hasAvx2 (elsewhere it does nothing).
void layRingsAvx2(const RingBody& body, ShadowRing* rings, int n);

} // namespace kv
