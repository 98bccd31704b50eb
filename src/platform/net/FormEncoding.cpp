/*
 * Escapes text for use in URLs and form bodies. Form encoding and path segments share the same
 * percent step but keep different punctuation, and only the form turns a blank into "+"; in a path
 * it becomes "%20".
 */
#include "platform/net/FormEncoding.h"

namespace kv {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// ASCII only, whatever the locale, so the bytes of a UTF-8 letter get percent-encoded one by one.
bool alnum(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

void percent(std::string& out, unsigned char c) {
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 15];
}

} // namespace

std::string formEncode(std::string_view text) {
    std::string out;
    // Three characters a byte is the worst case, so the string never grows while encoding.
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        if (alnum(c) || c == '*' || c == '-' || c == '.' || c == '_')
            out += static_cast<char>(c);
        else if (c == ' ')
            out += '+';
        else
            percent(out, c);
    }
    return out;
}

std::string formQuery(const std::vector<std::pair<std::string, std::string>>& variables) {
    std::string query;
    for (const auto& [name, value] : variables) {
        // Even a pair with empty name and value adds "=", so the query is empty only before the
        // first pair.
        if (!query.empty()) query += '&';
        query += formEncode(name) + '=' + formEncode(value);
    }
    return query;
}

std::string pathSegment(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (alnum(c) || c == '-' || c == '.' || c == '_' || c == '~')
            out += static_cast<char>(c);
        else
            percent(out, c);
    }
    // "." and ".." would still walk the path.
    if (out == "." || out == "..") {
        std::string dots;
        for (size_t i = 0; i < out.size(); ++i) dots += "%2E";
        return dots;
    }
    return out;
}

} // namespace kv
