#include "platform/bitmap/Canvas.h"

#include "platform/bitmap/Bitmap.h"

#include <cairo.h>

namespace kv {

namespace {
cairo_surface_t* wrap(uint32_t* texels, int width, int height) {
    // ARGB32 rows are always four bytes per texel, so the bitmap's packed rows fit Cairo's stride.
    return cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(texels), CAIRO_FORMAT_ARGB32,
                                               width, height, width * 4);
}
} // namespace

Canvas::Canvas(Bitmap& target) {
    if (target.empty()) return;
    surface_ = wrap(target.premultiplied().data(), target.width(), target.height());
    cr_ = cairo_create(surface_);
}

Canvas::~Canvas() {
    if (!cr_) return;
    cairo_destroy(cr_);
    cairo_surface_flush(surface_);
    cairo_surface_finish(surface_);
    cairo_surface_destroy(surface_);
}

cairo_surface_t* sourceSurface(const Bitmap& bitmap) {
    if (bitmap.empty()) return nullptr;
    // Cairo only reads a source surface, so handing it the const texels is safe.
    auto texels = const_cast<uint32_t*>(bitmap.premultiplied().data());
    return wrap(texels, bitmap.width(), bitmap.height());
}

void setMatrix(cairo_t* cr, const Matrix& m) {
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
    cairo_set_matrix(cr, &cm);
}

} // namespace kv
