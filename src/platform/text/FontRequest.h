#pragma once

#include "platform/text/Fonts.h"

#include <optional>
#include <string>
#include <string_view>

typedef struct _cairo_font_face cairo_font_face_t;

namespace kv {

// The family and weight a face name of the art asks for.
struct FontRequest {
    std::string family;
    bool bold = false;
};

// Letters compared without case, as font names are.
bool sameFontName(std::string_view a, std::string_view b);

// The art names commercial faces; free fonts stand in for them. A trailing " Bold" asks for the
// bold weight.
FontRequest fontRequest(std::string_view face, bool bold);

// A face found for a request, and cairo's face for it, kept for the whole run.
struct FoundFont {
    std::optional<FontInfo> info;
    cairo_font_face_t* face = nullptr;
};

// Finds the face for a request: through fontconfig on the desktop, among the page's own fonts in
// the browser. Called once a request; the answers are cached.
FoundFont findFont(const FontRequest& want);

} // namespace kv
