/* Runs, in WebAssembly, each way of drawing that makes cairo call back through a function pointer:
 * curves filled, stroked plain and dashed, stroked without antialiasing (the trapezoid stroker),
 * hit-tested, flattened, and measured through a recording surface. A callback called through a
 * pointer of another type traps here ("function signature mismatch") instead of drawing. */
#include <cairo.h>
#include <math.h>
#include <stdio.h>

static void curves(cairo_t *cr) {
    cairo_new_path(cr);
    cairo_arc(cr, 32, 32, 20, 0, 2 * M_PI);
    cairo_move_to(cr, 4, 60);
    cairo_curve_to(cr, 20, 10, 44, 70, 60, 8);
}

static int draw(cairo_t *cr) {
    static const double dash[] = {4, 2};
    cairo_set_source_rgb(cr, 1, 0, 0);
    curves(cr);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    cairo_stroke_preserve(cr);
    cairo_set_dash(cr, dash, 2, 0);
    cairo_stroke_preserve(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_stroke_preserve(cr);
    cairo_set_dash(cr, NULL, 0, 0);
    cairo_stroke_preserve(cr);
    const int inside = cairo_in_fill(cr, 32, 32);
    cairo_path_t *flat = cairo_copy_path_flat(cr);
    const int segments = flat->num_data;
    cairo_path_destroy(flat);
    return inside && segments > 16 && cairo_status(cr) == CAIRO_STATUS_SUCCESS;
}

int main(void) {
    cairo_surface_t *image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 64);
    cairo_t *cr = cairo_create(image);
    int ok = draw(cr);
    cairo_destroy(cr);
    cairo_surface_flush(image);
    const unsigned *pixels = (const unsigned *)cairo_image_surface_get_data(image);
    ok = ok && pixels[32 * 64 + 32] == 0xffff0000u;
    cairo_surface_destroy(image);

    cairo_surface_t *recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, NULL);
    cr = cairo_create(recording);
    ok = draw(cr) && ok;
    cairo_destroy(cr);
    double x, y, width, height;
    cairo_recording_surface_ink_extents(recording, &x, &y, &width, &height);
    ok = ok && width > 40 && height > 40;
    cairo_surface_destroy(recording);

    puts(ok ? "cairo calls: ok" : "cairo calls: wrong drawing");
    return ok ? 0 : 1;
}
