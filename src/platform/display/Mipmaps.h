#pragma once

#include <cstdint>
#include <vector>

namespace kv {

// The next smaller level of a mipmap chain of premultiplied R, G, B, A texels: each texel the
// rounded mean of a 2 x 2 block (a side of 1 stays 1). Averaging premultiplied texels keeps
// transparent ones from darkening their neighbours' edges.
void halveRgba(const uint8_t* src, int width, int height, std::vector<uint8_t>& out);

} // namespace kv
