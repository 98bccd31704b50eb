#pragma once

#include "platform/bitmap/Bitmap.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kv {

// A bitmap stored exactly as it is held in memory: premultiplied words, so that a stored picture
// comes back texel for texel (a PNG would round every translucent texel through straight alpha).
// Layout: "KVR1", width and height as little-endian 32-bit numbers, then the words
// (little-endian 0xAARRGGBB, rows top to bottom) deflated with zlib.
std::vector<uint8_t> packRaster(const Bitmap& bitmap);
// None (and a log line) for bytes that are not a whole packed raster.
std::optional<Bitmap> unpackRaster(std::span<const uint8_t> bytes);

} // namespace kv
