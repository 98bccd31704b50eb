#include "platform/text/Fonts.h"

#include "platform/core/Log.h"
#include "platform/text/Font.h"
#include "platform/text/FontRequest.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H


namespace kv {

namespace {

// The fonts the page carries in its data (cmake/Web.cmake), with no fontconfig to find others.
struct Shipped {
    std::string_view family;
    bool bold;
    const char* file;
};
constexpr Shipped kShipped[] = {
    {"Liberation Sans", false, "/fonts/LiberationSans-Regular.ttf"},
    {"Liberation Sans", true, "/fonts/LiberationSans-Bold.ttf"},
    {"DejaVu Sans", false, "/fonts/DejaVuSans.ttf"},
    {"DejaVu Sans", true, "/fonts/DejaVuSans-Bold.ttf"},
};
// What fontconfig's "sans-serif" gives on the desktop, for a family the page does not carry.
constexpr std::string_view kFallback = "DejaVu Sans";

FT_Library library() {
    static FT_Library lib = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0) log::line("fonts: FreeType does not start");
        return made;
    }();
    return lib;
}

const Shipped* shipped(std::string_view family, bool bold) {
    for (const Shipped& s : kShipped)
        if (sameFontName(s.family, family) && s.bold == bold) return &s;
    return nullptr;
}

} // namespace

FoundFont findFont(const FontRequest& want) {
    const Shipped* font = shipped(want.family, want.bold);
    if (!font) {
        font = shipped(kFallback, want.bold);
        log::line("fonts: \"" + want.family + "\" is not in the page, using \"" + std::string(font->family) + "\"");
    }
    FT_Face ft = nullptr;
    if (!library() || FT_New_Face(library(), font->file, 0, &ft) != 0) {
        log::line(std::string("fonts: cannot read ") + font->file);
        return {};
    }
    FontInfo info{std::string(font->family), ft->style_name ? ft->style_name : "", font->file, font->bold};
    // Grey-scale coverage without hinting, as on the desktop: glyphs end up in textures that are
    // scaled and turned.
    cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(ft, FT_LOAD_NO_HINTING);
    return {std::move(info), face};
}

} // namespace kv
