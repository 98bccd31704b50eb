#include "platform/text/FontRequest.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace kv {

bool sameFontName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y)); });
}

FontRequest fontRequest(std::string_view face, bool bold) {
    constexpr std::string_view kBold = " Bold";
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

} // namespace kv
