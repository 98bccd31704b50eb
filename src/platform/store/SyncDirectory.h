#pragma once

#include <filesystem>

namespace kv {

// Makes the entries of `dir` (a file just renamed into it) outlast the program; 0 or the errno.
int syncDirectory(const std::filesystem::path& dir);

} // namespace kv
