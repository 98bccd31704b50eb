#pragma once

#include <cstdint>
#include <variant>

namespace kv {

// Box blur repeated `quality` times in each direction: 1 is a plain box, 3 is close to a Gaussian.
// blurX and blurY are the box widths in texels; values up to 1 leave that direction alone.
struct BlurFilter {
    double blurX = 4;
    double blurY = 4;
    int quality = 1;
};

// A blurred, tinted copy of the bitmap's alpha, moved by `distance` along `angleDeg` (0 = right,
// 90 = down) and drawn under the bitmap. `strength` scales the shadow's alpha before `alpha` does
// (the product is limited to 1). `inner` puts the shadow inside the opaque parts instead,
// `knockout` removes the object and keeps only the shadow where the object is not (inside it for
// inner shadows), `hideObject` keeps the shadow alone.
struct DropShadowFilter {
    double distance = 4;
    double angleDeg = 45;
    uint32_t colour = 0x000000;
    double alpha = 1;
    double blurX = 4;
    double blurY = 4;
    double strength = 1;
    int quality = 1;
    bool inner = false;
    bool knockout = false;
    bool hideObject = false;
};

using BitmapFilter = std::variant<BlurFilter, DropShadowFilter>;

} // namespace kv
