/*
 * Measures text and prepares a Cairo context to draw it, for one face at one size. forFormat takes
 * the face from cachedFace, and the constructor builds a scaled font whose extents answer the
 * measuring calls. That scaled font and select() both take their settings from options(), so drawn
 * text advances as measured. A Font owns its scaled font but only borrows the face, which the
 * cache keeps.
 */
#include "platform/text/Font.h"

#include "platform/text/TextFormat.h"

#include <cairo.h>

#include <algorithm>
#include <string>

namespace kv {

namespace {
cairo_font_options_t* options() {
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
    // Unhinted advances scale exactly with the size, so text measured at one size and drawn
    // scaled (the bitmap font) keeps its spacing.
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    return o;
}
} // namespace

std::shared_ptr<const Font> Font::forFormat(const TextFormat& format) {
    cairo_font_face_t* face = cachedFace(format.face, format.bold);
    if (!face) return nullptr;
    // The constructor is private, so std::make_shared can't reach it. A size of 5000 becomes 4096
    // and a negative one 0.
    std::shared_ptr<Font> font(new Font(face, std::clamp(format.size, 0.0, 4096.0)));
    if (!font->scaled_) return nullptr;
    return font;
}

Font::Font(cairo_font_face_t* face, double size) : face_(face), size_(size) {
    cairo_matrix_t fontMatrix, ctm;
    cairo_matrix_init_scale(&fontMatrix, size, size);
    cairo_matrix_init_identity(&ctm);
    cairo_font_options_t* o = options();
    scaled_ = cairo_scaled_font_create(face, &fontMatrix, &ctm, o);
    cairo_font_options_destroy(o);
    // Cairo reports failure through the object's status, not a null pointer. Nulling scaled_ is
    // what lets forFormat turn the failure into a null Font.
    if (cairo_scaled_font_status(scaled_) != CAIRO_STATUS_SUCCESS) {
        cairo_scaled_font_destroy(scaled_);
        scaled_ = nullptr;
        return;
    }
    cairo_font_extents_t e;
    cairo_scaled_font_extents(scaled_, &e);
    ascent_ = e.ascent;
    descent_ = e.descent;
}

Font::~Font() {
    if (scaled_) cairo_scaled_font_destroy(scaled_);
}

double Font::advance(std::string_view utf8) const {
    if (utf8.empty()) return 0;
    // Cairo wants a terminated string and a view need not be one, hence the copy.
    std::string text(utf8);
    cairo_text_extents_t e;
    cairo_scaled_font_text_extents(scaled_, text.c_str(), &e);
    return e.x_advance;
}

Rect Font::ink(std::string_view utf8) const {
    if (utf8.empty()) return {};
    std::string text(utf8);
    cairo_text_extents_t e;
    cairo_scaled_font_text_extents(scaled_, text.c_str(), &e);
    // y_bearing is negative for ink above the baseline, since y grows downward.
    return {e.x_bearing, e.y_bearing, e.width, e.height};
}

void Font::select(cairo_t* cr) const {
    cairo_set_font_face(cr, face_);
    cairo_set_font_size(cr, size_);
    cairo_font_options_t* o = options();
    cairo_set_font_options(cr, o);
    cairo_font_options_destroy(o);
}

} // namespace kv
