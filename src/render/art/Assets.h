#pragma once

#include "platform/bitmap/Bitmap.h"
#include "platform/bitmap/SvgPicture.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace kv {

// The bytes of a file of the assets folder built into the program ("lowgo.svg", "atlas.xml");
// empty for a name that was not built in. Made by the build (cmake/Embed.cmake).
std::span<const uint8_t> embeddedAsset(std::string_view name);

// The built-in vector picture `name` (the file name without ".svg"); none, and a log line, when it
// is missing or unreadable.
std::optional<SvgPicture> embeddedPicture(std::string_view name);

// A built-in picture used as a bitmap: drawn at its own size, one texel per picture pixel. A
// missing picture gives an empty bitmap, which draws nothing.
Bitmap embeddedBitmap(std::string_view name);

} // namespace kv
