#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kv {

// Writes each built-in sound as <name>.wav into `dir` (made if missing) and returns the paths;
// throws std::runtime_error when a file cannot be written.
std::vector<std::filesystem::path> renderSounds(const std::filesystem::path& dir);

} // namespace kv
