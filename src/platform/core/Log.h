#pragma once

#include <filesystem>
#include <string_view>

namespace kv::log {

// The device log: every line goes to stderr with a UTC timestamp and, once a file is set,
// is appended to that file as well.
void setFile(const std::filesystem::path& path);
void line(std::string_view text);
// Lines are kept quiet on stderr (the file still gets them); tests use this to keep output short.
void setQuiet(bool quiet);

} // namespace kv::log
