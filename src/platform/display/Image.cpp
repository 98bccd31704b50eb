/*
 * Measures an image by its four transformed corners, which bound it even when rotated or skewed.
 */
#include "platform/display/Image.h"

namespace kv {

void Image::addBounds(const Matrix& toSpace, BoundsBuilder& out) const {
    double w = texture_.width(), h = texture_.height();
    out.add(toSpace.apply(0, 0));
    out.add(toSpace.apply(w, 0));
    out.add(toSpace.apply(0, h));
    out.add(toSpace.apply(w, h));
}

} // namespace kv
