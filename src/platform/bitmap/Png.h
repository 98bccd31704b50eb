#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace kv {

struct PngSize {
    uint32_t width = 0, height = 0;
};
// The size a PNG's header claims, read without decoding anything; none when the bytes do not
// start like a PNG. Decoding allocates what the header claims, so this is the check before it.
std::optional<PngSize> pngSize(std::span<const uint8_t> bytes);

// Writes straight-alpha RGBA rows (top to bottom, 4 bytes per texel) as a PNG, for frame
// read-backs. Returns false (and logs) on failure.
bool savePngRgba(const std::filesystem::path& path, int width, int height, const uint8_t* rgbaStraight);

} // namespace kv
