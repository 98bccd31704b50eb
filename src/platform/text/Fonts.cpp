/*
 * Finds an installed font through fontconfig and wraps it in a Cairo face. findFont describes the
 * wanted family and weight in a pattern, takes the closest match, copies out its details, then
 * overrides its rendering settings before Cairo reads them. The caller gets the details and the
 * face together, or an empty result when nothing matches.
 */
#include "platform/text/Fonts.h"

#include "platform/core/Log.h"
#include "platform/text/FontRequest.h"
#include "platform/text/Font.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <memory>

namespace kv {

namespace {
std::string text(FcPattern* p, const char* key) {
    FcChar8* value = nullptr;
    return FcPatternGetString(p, key, 0, &value) == FcResultMatch ? reinterpret_cast<const char*>(value) : "";
}

void setBool(FcPattern* p, const char* key, FcBool value) {
    // Adding appends to the values a key already has, and readers take the first, so the old ones
    // must go.
    FcPatternDel(p, key);
    FcPatternAddBool(p, key, value);
}

void setInteger(FcPattern* p, const char* key, int value) {
    FcPatternDel(p, key);
    FcPatternAddInteger(p, key, value);
}

} // namespace

FoundFont findFont(const FontRequest& want) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(want.family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, want.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    // Both substitutions have to run before FcFontMatch, which expects a pattern completed by
    // them.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) {
        log::line("fonts: no font at all for \"" + want.family + "\"");
        return {};
    }
    // This stays regular if the match carries no weight. The bold flag below tells what was found,
    // not what was asked for.
    int weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    FontInfo info{text(match, FC_FAMILY), text(match, FC_STYLE), text(match, FC_FILE), weight >= FC_WEIGHT_BOLD};
    // Fontconfig answers with its nearest font instead of failing, so only comparing names reveals
    // a substitute.
    if (!sameFontName(info.family, want.family))
        log::line("fonts: \"" + want.family + "\" is not installed, using \"" + info.family + "\" (" +
                  info.file.string() + ")");
    // Grey-scale coverage without hinting: glyphs end up in textures that are scaled and turned,
    // where sub-pixel colour fringes and grid-fitted shapes would look wrong.
    setBool(match, FC_ANTIALIAS, FcTrue);
    setBool(match, FC_HINTING, FcFalse);
    setInteger(match, FC_RGBA, FC_RGBA_NONE);
    setInteger(match, FC_HINT_STYLE, FC_HINT_NONE);
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(match);
    FcPatternDestroy(match);
    return {std::move(info), face};
}

} // namespace kv
