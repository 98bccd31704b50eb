#pragma once

#include <cstdint>
#include <filesystem>

namespace kv {

// Writes straight-alpha RGBA rows (top to bottom, 4 bytes per texel) as a PNG, for frame
// read-backs. Returns false (and logs) on failure.
bool savePngRgba(const std::filesystem::path& path, int width, int height, const uint8_t* rgbaStraight);

} // namespace kv
