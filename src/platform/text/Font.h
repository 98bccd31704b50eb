#pragma once

// Internal to the text code: a face at one size, ready to measure and draw with. Cairo's types
// are only named here, so this header stays free of Cairo's.
#include "platform/core/Geometry.h"

#include <memory>
#include <string_view>

typedef struct _cairo cairo_t;
typedef struct _cairo_font_face cairo_font_face_t;
typedef struct _cairo_scaled_font cairo_scaled_font_t;

namespace kv {

struct TextFormat;

// The Cairo face for a face name, made once and kept for the whole run; null when the system
// has no font at all.
cairo_font_face_t* cachedFace(std::string_view face, bool bold);

class Font {
public:
    // Null when no face can be found.
    static std::shared_ptr<const Font> forFormat(const TextFormat& format);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The face's extent above and below the baseline at the format's size.
    double ascent() const { return ascent_; }
    double descent() const { return descent_; }
    // Text must be valid UTF-8 (see Utf8.h).
    double advance(std::string_view utf8) const;
    // The box the glyphs of `utf8` paint, from the pen's start on the baseline.
    Rect ink(std::string_view utf8) const;
    // Makes this font the context's current one.
    void select(cairo_t* cr) const;

private:
    Font(cairo_font_face_t* face, double size);

    cairo_font_face_t* face_;
    cairo_scaled_font_t* scaled_ = nullptr;
    double size_;
    double ascent_ = 0;
    double descent_ = 0;
};

} // namespace kv
