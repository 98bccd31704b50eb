/*
 * Repairs UTF-8 and steps through it by character. validUtf8 copies well-formed sequences and
 * replaces the rest; utf8CharLength merely counts continuation bytes, so it needs text already
 * repaired and a position at the start of a character.
 */
#include "platform/text/Utf8.h"

namespace kv {

namespace {
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of a well-formed sequence at `at`, or 0 when it is malformed (overlong forms,
// surrogates and values beyond U+10FFFF included).
size_t wellFormed(std::string_view s, size_t at) {
    auto b = [&](size_t i) { return static_cast<unsigned char>(s[at + i]); };
    unsigned char c = b(0);
    // C0 and C1 could only start overlong forms, and F5 upward would exceed U+10FFFF, so none of
    // them is a lead byte.
    size_t n = c < 0x80 ? 1 : (c >= 0xC2 && c <= 0xDF) ? 2 : (c >= 0xE0 && c <= 0xEF) ? 3 : (c >= 0xF0 && c <= 0xF4) ? 4 : 0;
    if (n == 0 || at + n > s.size()) return 0;
    for (size_t i = 1; i < n; ++i)
        if (!continuation(b(i))) return 0;
    // E0 80 80 is overlong and ED A0 80 would be the surrogate U+D800; the second byte alone
    // tells.
    if (n == 3 && ((c == 0xE0 && b(1) < 0xA0) || (c == 0xED && b(1) > 0x9F))) return 0;
    if (n == 4 && ((c == 0xF0 && b(1) < 0x90) || (c == 0xF4 && b(1) > 0x8F))) return 0;
    return n;
}
} // namespace

std::string validUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        size_t n = wellFormed(text, at);
        if (n == 0) {
            out += kReplacement;
            // Skipping a single byte keeps valid text after a broken sequence: E2 82 followed by
            // "a" gives two replacements, then "a".
            ++at;
        } else {
            out.append(text.substr(at, n));
            at += n;
        }
    }
    return out;
}

size_t utf8CharLength(std::string_view text, size_t at) {
    size_t n = 1;
    while (at + n < text.size() && continuation(static_cast<unsigned char>(text[at + n]))) ++n;
    return n;
}

} // namespace kv
