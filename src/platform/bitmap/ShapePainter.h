#pragma once

// Internal: replays recorded vector drawing onto a Cairo context.
typedef struct _cairo cairo_t;

namespace kv {

class Graphics;
struct Matrix;

// Draws the fills and lines `graphics` recorded through `m`.
void paintGraphics(cairo_t* cr, const Graphics& graphics, const Matrix& m);

} // namespace kv
