#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kv {

// Writes straight RGBA rows (top row first) as a PNG file; false when it cannot.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

} // namespace kv
