#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace kv {

// The bytes of a file delivered with the game, by file name; empty when there is none.
using AssetReader = std::function<std::span<const uint8_t>(const std::string& file)>;

} // namespace kv
