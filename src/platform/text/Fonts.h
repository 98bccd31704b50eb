#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kv {

// The font file a face name ends up with. Faces the art names after fonts we do not ship use
// metric-compatible or look-alike free fonts: "Arial" is Liberation Sans, "Verdana" is DejaVu
// Sans; a trailing " Bold" asks for the bold weight. A face that resolves to some other family
// than wanted is logged once.
struct FontInfo {
    std::string family; // as the font file names itself
    std::string style;
    std::filesystem::path file;
    bool bold = false;
};

// Nothing when the system has no font at all.
std::optional<FontInfo> resolveFont(std::string_view face, bool bold = false);

} // namespace kv
