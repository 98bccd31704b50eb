#pragma once

// Internal to the bitmap and text code: a Cairo context on a bitmap's own texels. Cairo's types
// are only named here, so this header stays free of Cairo's.
typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace kv {

class Bitmap;
struct Matrix;

// Draws straight into the bitmap (same memory, no copy); flushed when the canvas goes.
class Canvas {
public:
    // A context drawing into `target`; destroyed, it flushes what was drawn there.
    explicit Canvas(Bitmap& target);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Null for an empty bitmap: nothing can be drawn.
    cairo_t* context() const { return cr_; }

private:
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
};

// A Cairo surface reading the bitmap's texels in place; the caller destroys it and must not
// draw into it. Null for an empty bitmap.
cairo_surface_t* sourceSurface(const Bitmap& bitmap);
// Makes `m` the context's user-space transform.
void setMatrix(cairo_t* cr, const Matrix& m);

} // namespace kv
