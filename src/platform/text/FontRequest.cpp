/*
 * Turns a face name into a family and weight, and remembers the font found for each. resolveFont
 * and cachedFace both go through entry(), so they share one cache and one findFont call per
 * request.
 */
#include "platform/text/FontRequest.h"

#include "platform/text/Font.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <utility>

namespace kv {

bool sameFontName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y)); });
}

FontRequest fontRequest(std::string_view face, bool bold) {
    constexpr std::string_view kBold = " Bold";
    // The strict comparison keeps a bare " Bold" as a family name. "Verdana Bold" is cut to
    // "Verdana" with bold set, then becomes "DejaVu Sans" below.
    if (face.size() > kBold.size() && sameFontName(face.substr(face.size() - kBold.size()), kBold)) {
        face.remove_suffix(kBold.size());
        bold = true;
    }
    static const std::pair<std::string_view, std::string_view> kStandIns[] = {
        {"Arial", "Liberation Sans"},
        {"Helvetica", "Liberation Sans"},
        {"Verdana", "DejaVu Sans"},
    };
    for (auto [name, standIn] : kStandIns)
        if (sameFontName(face, name)) return {std::string(standIn), bold};
    return {std::string(face), bold};
}

namespace {

const FoundFont& entry(std::string_view face, bool bold) {
    static std::map<std::string, FoundFont> cache;
    FontRequest want = fontRequest(face, bold);
    std::string key = want.family + (want.bold ? "|bold" : "|regular");
    auto it = cache.find(key);
    // A failed search is stored too and not repeated. Map entries stay put when others are added,
    // so returned references remain valid.
    if (it == cache.end()) it = cache.emplace(key, findFont(want)).first;
    return it->second;
}

} // namespace

std::optional<FontInfo> resolveFont(std::string_view face, bool bold) { return entry(face, bold).info; }

cairo_font_face_t* cachedFace(std::string_view face, bool bold) { return entry(face, bold).face; }

} // namespace kv
