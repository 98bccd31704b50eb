#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kv {

// The text with every malformed byte sequence replaced by U+FFFD, so that text from anywhere
// can be handed to the font code (which refuses broken UTF-8 outright).
std::string validUtf8(std::string_view text);

// Bytes of the character starting at text[at] in valid UTF-8.
size_t utf8CharLength(std::string_view text, size_t at);

} // namespace kv
