/*
 * Replays a recorded drawing onto a Cairo context, layer by layer, with a layer's fill first and
 * its strokes over it, so later layers cover earlier ones. For each part the shape's matrix is
 * set, the paint becomes the source, the path is added and then painted. The source has to come
 * while the shape's matrix is in force, because Cairo ties a pattern to the user space current at
 * that moment; later matrix changes move only the path points still to come and the pen. A paint
 * that yields no pattern skips its fill or stroke.
 */
#include "platform/bitmap/ShapePainter.h"

#include "platform/bitmap/Bitmap.h"
#include "platform/bitmap/Canvas.h"
#include "platform/bitmap/Graphics.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace kv {

namespace {
using Kind = PathSegment::Kind;

// Half the side of the square gradients are defined on.
constexpr double kGradientHalf = 819.2;

// Picks one 8-bit channel as a value from 0 to 1: for 0xFF8000 a shift of 8 gives 0x80, so 128 /
// 255, about 0.5.
double channel(uint32_t rgb, int shift) { return ((rgb >> shift) & 0xFF) / 255.0; }

// Cairo puts a context or pattern into a lasting error state when handed a matrix without an
// inverse, so matrices are tested here first.
bool invertible(const Matrix& m) {
    double det = m.a * m.d - m.b * m.c;
    return det != 0 && std::isfinite(det);
}

// Pad leaves the switch, so it also answers for a value outside the enum; cap and join treat Round
// the same way.
cairo_extend_t extend(SpreadMethod spread) {
    switch (spread) {
    case SpreadMethod::Reflect: return CAIRO_EXTEND_REFLECT;
    case SpreadMethod::Repeat: return CAIRO_EXTEND_REPEAT;
    case SpreadMethod::Pad: break;
    }
    return CAIRO_EXTEND_PAD;
}

// Pattern space of Cairo is reached from user space, so it takes the inverse of a paint matrix.
void setPatternMatrix(cairo_pattern_t* pattern, const Matrix& paintMatrix) {
    // Callers have already checked the matrix with invertible. A paint scaled by 2 gets a pattern
    // scale of 0.5, so user x 10 reads pattern x 5.
    Matrix inv = paintMatrix.inverted();
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, inv.a, inv.b, inv.c, inv.d, inv.tx, inv.ty);
    cairo_pattern_set_matrix(pattern, &cm);
}

// The caller must destroy the pattern; null means nothing to paint. A radial gradient grows from a
// single point on the x axis to the full circle about the origin: a focal ratio of 0.5 puts that
// point at 409.6.
cairo_pattern_t* gradientPattern(const GradientPaint& g) {
    if (g.stops.empty() || !invertible(g.matrix)) return nullptr;
    cairo_pattern_t* p = g.type == GradientType::Linear
                             ? cairo_pattern_create_linear(-kGradientHalf, 0, kGradientHalf, 0)
                             : cairo_pattern_create_radial(g.focalPointRatio * kGradientHalf, 0, 0, 0, 0, kGradientHalf);
    // Ratios run from 0 to 255 and Cairo wants 0 to 1, so 51 becomes 0.2.
    for (const GradientStop& s : g.stops)
        cairo_pattern_add_color_stop_rgba(p, s.ratio / 255.0, channel(s.colour, 16), channel(s.colour, 8),
                                          channel(s.colour, 0), s.alpha);
    cairo_pattern_set_extend(p, extend(g.spread));
    setPatternMatrix(p, g.matrix);
    return p;
}

// The caller must destroy the pattern; a missing or empty bitmap, or a matrix without an inverse,
// gives null.
cairo_pattern_t* bitmapPattern(const BitmapPaint& b) {
    if (!b.bitmap || b.bitmap->empty() || !invertible(b.matrix)) return nullptr;
    cairo_surface_t* surface = sourceSurface(*b.bitmap);
    cairo_pattern_t* p = cairo_pattern_create_for_surface(surface);
    cairo_surface_destroy(surface); // the pattern keeps its own reference
    // Without repeat the edge texels carry on outward rather than leaving a hole.
    cairo_pattern_set_extend(p, b.repeat ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(p, b.smooth ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
    setPatternMatrix(p, b.matrix);
    return p;
}

// Sets the paint as the source, relative to the current user space. False when it paints nothing.
bool setSource(cairo_t* cr, const Paint& paint) {
    if (auto* solid = std::get_if<SolidPaint>(&paint)) {
        cairo_set_source_rgba(cr, channel(solid->colour, 16), channel(solid->colour, 8), channel(solid->colour, 0),
                              solid->alpha);
        return true;
    }
    cairo_pattern_t* p = nullptr;
    if (auto* g = std::get_if<GradientPaint>(&paint)) p = gradientPattern(*g);
    if (auto* b = std::get_if<BitmapPaint>(&paint)) p = bitmapPattern(*b);
    if (!p) return false;
    cairo_set_source(cr, p);
    // The context holds its own reference by now, so ours can go.
    cairo_pattern_destroy(p);
    return true;
}

// Cairo transforms each point by the current matrix as it is added, so the matrix must be set
// before this call and may change after it.
void appendPath(cairo_t* cr, const std::vector<PathSegment>& path) {
    for (const PathSegment& s : path) {
        switch (s.kind) {
        case Kind::Move: cairo_move_to(cr, s.p1.x, s.p1.y); break;
        case Kind::Line: cairo_line_to(cr, s.p1.x, s.p1.y); break;
        case Kind::Cubic: cairo_curve_to(cr, s.p1.x, s.p1.y, s.p2.x, s.p2.y, s.p3.x, s.p3.y); break;
        case Kind::Close: cairo_close_path(cr); break;
        }
    }
}

void fill(cairo_t* cr, const Graphics::Layer& layer, const Matrix& m) {
    if (!layer.fill || layer.fillPath.empty()) return;
    // Drops any path the context still holds, which would otherwise be painted along with this
    // one.
    cairo_new_path(cr);
    setMatrix(cr, m);
    if (!setSource(cr, *layer.fill)) return;
    appendPath(cr, layer.fillPath);
    // Where outlines overlap, even-odd leaves holes: a square inside a square paints only the
    // ring, whichever way each is drawn.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
}

// Line width in texels once the shape's transform has been applied.
double deviceWidth(const LineStyle& s, const Matrix& m) {
    // Zero thickness means a hairline, one texel wide at every scale.
    if (s.thickness == 0) return 1;
    switch (s.scaleMode) {
    // The root of the area scale is the mean of the two directions: scaled by 4 across and 1 down,
    // a thickness of 3 gives 6.
    case LineScaleMode::Normal: return s.thickness * std::sqrt(std::abs(m.a * m.d - m.b * m.c));
    case LineScaleMode::None: return s.thickness;
    case LineScaleMode::Horizontal: return s.thickness * std::hypot(m.a, m.b);
    case LineScaleMode::Vertical: return s.thickness * std::hypot(m.c, m.d);
    }
    return s.thickness;
}

// Hinted lines put their points where a line of whole-texel width covers whole texels.
Point snap(Point p, double width) {
    // Width 3 moves 10.7 to 10.5, covering 9 to 12; width 2 moves it to 11, covering 10 to 12.
    // Either way the edges fall between texels.
    bool odd = static_cast<long>(std::lround(width)) % 2 != 0;
    auto one = [odd](double v) { return odd ? std::floor(v) + 0.5 : std::round(v); };
    return {one(p.x), one(p.y)};
}

// Snapping only makes sense in texels, so the points go through `m` here and the context must be
// at identity, or they would be transformed twice.
void appendHinted(cairo_t* cr, const std::vector<PathSegment>& path, const Matrix& m, double width) {
    auto dev = [&](Point p) { return snap(m.transformPoint(p), width); };
    for (const PathSegment& s : path) {
        Point a = dev(s.p1), b = dev(s.p2), c = dev(s.p3);
        switch (s.kind) {
        case Kind::Move: cairo_move_to(cr, a.x, a.y); break;
        case Kind::Line: cairo_line_to(cr, a.x, a.y); break;
        case Kind::Cubic: cairo_curve_to(cr, a.x, a.y, b.x, b.y, c.x, c.y); break;
        case Kind::Close: cairo_close_path(cr); break;
        }
    }
}

cairo_line_cap_t cap(CapsStyle c) {
    switch (c) {
    case CapsStyle::None: return CAIRO_LINE_CAP_BUTT;
    case CapsStyle::Square: return CAIRO_LINE_CAP_SQUARE;
    case CapsStyle::Round: break;
    }
    return CAIRO_LINE_CAP_ROUND;
}

cairo_line_join_t join(JointStyle j) {
    switch (j) {
    case JointStyle::Miter: return CAIRO_LINE_JOIN_MITER;
    case JointStyle::Bevel: return CAIRO_LINE_JOIN_BEVEL;
    case JointStyle::Round: break;
    }
    return CAIRO_LINE_JOIN_ROUND;
}

void stroke(cairo_t* cr, const Graphics::Stroke& s, const Matrix& m) {
    if (s.path.empty()) return;
    cairo_new_path(cr);
    setMatrix(cr, m);
    if (!setSource(cr, s.style.paint)) return;
    const LineStyle& st = s.style;
    double width = deviceWidth(st, m);
    // Only in this case does Cairo scale the pen itself; otherwise the width is already in texels.
    bool scaled = st.scaleMode == LineScaleMode::Normal && st.thickness > 0 && !st.pixelHinting;
    if (scaled) {
        // The pen follows the transform, so a squeezed shape gets a squeezed line as well.
        appendPath(cr, s.path);
        cairo_set_line_width(cr, st.thickness);
    } else {
        cairo_identity_matrix(cr);
        if (st.pixelHinting) {
            // The width is rounded before the points are snapped, since its parity decides where
            // they go; 0.3 becomes 1, 2.4 becomes 2.
            width = std::max(1.0, std::round(width));
            appendHinted(cr, s.path, m, width);
        } else {
            // The points are fixed in texels under the shape's matrix, then identity returns so
            // that the pen keeps an even width in all directions.
            setMatrix(cr, m);
            appendPath(cr, s.path);
            cairo_identity_matrix(cr);
        }
        cairo_set_line_width(cr, width);
    }
    cairo_set_line_cap(cr, cap(st.caps));
    cairo_set_line_join(cr, join(st.joints));
    cairo_set_miter_limit(cr, st.miterLimit);
    // Cairo shapes the pen by the matrix in force at this call, not by the one the path was added
    // under.
    cairo_stroke(cr);
}
} // namespace

void paintGraphics(cairo_t* cr, const Graphics& graphics, const Matrix& m) {
    // A transform that flattens the shape leaves nothing to see.
    if (!cr || !invertible(m)) return;
    // Gives the caller back its own matrix, source, line settings and antialiasing at the end.
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
    for (const Graphics::Layer& layer : graphics.layers()) {
        fill(cr, layer, m);
        for (const Graphics::Stroke& s : layer.strokes) stroke(cr, s, m);
    }
    cairo_restore(cr);
}

} // namespace kv
