#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace kv::log {

// Past this size the log file is moved to "<name>.1" (replacing the older one) and started
// afresh, so the log never takes more than two files of about this size.
constexpr std::uintmax_t kMaxFileBytes = 1u << 20;
// A longer line is cut: nothing a caller hands over makes the file grow by more.
constexpr std::size_t kMaxLineBytes = 4096;
// What excerpt() keeps of a text from outside.
constexpr std::size_t kExcerptBytes = 200;

// The device log: every line goes to stderr with a UTC timestamp and, once a file is set,
// is appended to that file as well. An empty path closes the file.
void setFile(const std::filesystem::path& path);
// Every line is scrubbed first: each registered secret becomes "***", and so do the user and
// password of a URL ("https://user:pass@host" is logged as "https://***@host").
void line(std::string_view text);
// Lines are kept quiet on stderr (the file still gets them); tests use this to keep output short.
void setQuiet(bool quiet);
// A value that must never be logged (an account key or id), whatever a peer echoes back.
// Values too short to be a key are ignored: they would blot out ordinary words.
void addSecret(std::string_view value);
// A text from outside as one short line: scrubbed, control bytes made blanks, and past `limit`
// bytes cut, with "... (N bytes)" telling its whole size.
std::string excerpt(std::string_view text, std::size_t limit = kExcerptBytes);

} // namespace kv::log
