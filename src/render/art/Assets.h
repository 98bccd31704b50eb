#pragma once

#include "platform/bitmap/Bitmap.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace kv {

// The bytes of a file of the assets folder built into the program ("atlas.xml"; the vector
// pictures reach the game drawn, through embeddedBitmap); empty for a name that was not built in.
// Made by the build (cmake/Embed.cmake).
std::span<const uint8_t> embeddedAsset(std::string_view name);

// The raster bundle the build drew from the pictures of assets/pictures.txt (tools/render_pictures).
std::span<const uint8_t> embeddedPictureBundle();

// A built-in picture as the build drew it: at the scale assets/pictures.txt gives it times the
// art scale (1 to kMostTexelsPerUnit texels a unit, RasterBundle.h), as a clip where the list
// says so, otherwise the whole document. A picture that was not built in gives an empty bitmap
// (which draws nothing) and a log line.
Bitmap embeddedBitmap(std::string_view name, int scale = 1);

} // namespace kv
