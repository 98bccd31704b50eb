/*
 * Records drawing calls as a list of layers, each with an optional fill, one fill path and the
 * strokes that go with it. Beginning or ending a fill closes the open sub-path and starts a fresh
 * layer. Single lines and curves pass through add and whole figures through addClosed, and both
 * append the same segments to the fill path and to the current stroke. The pen, the sub-path start
 * and the two open flags tie the calls together: while a flag is false, the next segment first
 * writes a Move at the pen.
 */
#include "platform/bitmap/Graphics.h"

#include "platform/bitmap/Bitmap.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {
using Kind = PathSegment::Kind;

// Control-point distance of a cubic Bezier that best follows a quarter circle of radius 1.
constexpr double kKappa = 0.5522847498307936;

PathSegment moveSeg(Point p) { return {Kind::Move, p, {}, {}}; }
PathSegment lineSeg(Point p) { return {Kind::Line, p, {}, {}}; }
PathSegment cubicSeg(Point c1, Point c2, Point p) { return {Kind::Cubic, c1, c2, p}; }
PathSegment closeSeg() { return {Kind::Close, {}, {}, {}}; }

GradientPaint gradient(GradientType type, const std::vector<uint32_t>& colours, const std::vector<double>& alphas,
                       const std::vector<double>& ratios, const Matrix& matrix, SpreadMethod spread,
                       double focalPointRatio) {
    GradientPaint g{type, {}, matrix, spread, std::clamp(focalPointRatio, -1.0, 1.0)};
    // Lists of unequal length use the stops all three describe.
    size_t n = std::min({colours.size(), alphas.size(), ratios.size()});
    // Colours lose any bits above 0xRRGGBB, and alphas and ratios are clamped, so an alpha of 1.5
    // is stored as 1.
    for (size_t i = 0; i < n; ++i)
        g.stops.push_back({colours[i] & 0xFFFFFFu, std::clamp(alphas[i], 0.0, 1.0), std::clamp(ratios[i], 0.0, 255.0)});
    return g;
}

// A quarter ellipse from angle `from` (a multiple of pi/2) turning by +pi/2, around centre c.
PathSegment quarter(Point c, double rx, double ry, int from) {
    // Cosine and sine at the four quarter turns, kept as exact integers so that neighbouring
    // quarters meet without rounding from trigonometric calls.
    static constexpr int cs[] = {1, 0, -1, 0};
    static constexpr int sn[] = {0, 1, 0, -1};
    // The mask wraps the index: from = 3 starts at entry 3 and ends at entry 0, back where the
    // first quarter began.
    int i = from & 3, j = (from + 1) & 3;
    Point p0{c.x + rx * cs[i], c.y + ry * sn[i]};
    Point p1{c.x + rx * cs[j], c.y + ry * sn[j]};
    // The tangent at p0 points toward p1's direction, at p1 back toward p0's.
    return cubicSeg({p0.x + kKappa * rx * cs[j], p0.y + kKappa * ry * sn[j]},
                    {p1.x + kKappa * rx * cs[i], p1.y + kKappa * ry * sn[i]}, p1);
}
} // namespace

void Graphics::clear() {
    layers_.clear();
    line_.reset();
    newStroke_ = true;
    lineOpen_ = fillOpen_ = false;
    pen_ = start_ = {};
}

Graphics::Layer& Graphics::layer() {
    // Drawing before any fill still needs a layer to hold its strokes, so one without a paint is
    // made on demand.
    if (layers_.empty()) startLayer(std::nullopt);
    return layers_.back();
}

void Graphics::startLayer(std::optional<Paint> fill) {
    layers_.push_back({std::move(fill), {}, {}});
    newStroke_ = true;
    // The pen stays where it was; clearing both flags makes the first segment of the new layer
    // write its own Move there.
    lineOpen_ = fillOpen_ = false;
}

void Graphics::closeFill() {
    // This has to run before startLayer, because the closing line is appended to whichever layer
    // is last.
    if (layers_.empty() || !layers_.back().fill) return;
    // An open fill path is closed with a line, drawn with the current line style too.
    if (fillOpen_ && (pen_.x != start_.x || pen_.y != start_.y)) lineTo(start_.x, start_.y);
}

void Graphics::beginFill(uint32_t colour, double alpha) {
    closeFill();
    startLayer(SolidPaint{colour & 0xFFFFFFu, std::clamp(alpha, 0.0, 1.0)});
}

void Graphics::beginGradientFill(GradientType type, const std::vector<uint32_t>& colours,
                                 const std::vector<double>& alphas, const std::vector<double>& ratios,
                                 const Matrix& matrix, SpreadMethod spread, double focalPointRatio) {
    closeFill();
    startLayer(gradient(type, colours, alphas, ratios, matrix, spread, focalPointRatio));
}

void Graphics::beginBitmapFill(const Bitmap& bitmap, const Matrix& matrix, bool repeat, bool smooth) {
    closeFill();
    // The paint gets a Bitmap object of its own, so it holds no reference to the caller's.
    startLayer(BitmapPaint{std::make_shared<const Bitmap>(bitmap), matrix, repeat, smooth});
}

void Graphics::endFill() {
    // Without a fill nothing happens, and later lines stay in the same layer.
    if (layers_.empty() || !layers_.back().fill) return;
    closeFill();
    startLayer(std::nullopt);
}

void Graphics::lineStyle(double thickness, uint32_t colour, double alpha, bool pixelHinting,
                         LineScaleMode scaleMode, CapsStyle caps, JointStyle joints, double miterLimit) {
    newStroke_ = true;
    lineOpen_ = false;
    // Only NaN turns lines off. A thickness of 0 is kept as a hairline, and a negative one is
    // raised to 0.
    if (std::isnan(thickness)) {
        line_.reset();
        return;
    }
    line_ = LineStyle{std::max(0.0, thickness), SolidPaint{colour & 0xFFFFFFu, std::clamp(alpha, 0.0, 1.0)},
                      pixelHinting, scaleMode, caps, joints, std::max(1.0, miterLimit)};
}

void Graphics::lineGradientStyle(GradientType type, const std::vector<uint32_t>& colours,
                                 const std::vector<double>& alphas, const std::vector<double>& ratios,
                                 const Matrix& matrix, SpreadMethod spread, double focalPointRatio) {
    if (!line_) return;
    // lineStyle always installs a solid paint, so the gradient has to be set after it and is lost
    // at the next lineStyle call.
    line_->paint = gradient(type, colours, alphas, ratios, matrix, spread, focalPointRatio);
    newStroke_ = true;
    lineOpen_ = false;
}

// Gives the path that the next line segment belongs to, or null when lines are off. The pointer
// leads into the layer's stroke list, so use it before another stroke or layer is added.
std::vector<PathSegment>* Graphics::strokePath() {
    if (!line_) return nullptr;
    Layer& l = layer();
    if (newStroke_ || l.strokes.empty()) {
        // The style is copied into the stroke, so later style changes leave recorded lines as they
        // are. The stroke is made only when something is drawn, so changing the style twice in a
        // row leaves no empty stroke.
        l.strokes.push_back({*line_, {}});
        newStroke_ = false;
        lineOpen_ = false;
    }
    return &l.strokes.back().path;
}

void Graphics::moveTo(double x, double y) {
    pen_ = start_ = {x, y};
    Layer& l = layer();
    if (l.fill) {
        l.fillPath.push_back(moveSeg(pen_));
        fillOpen_ = true;
    }
    if (auto* path = strokePath()) {
        path->push_back(moveSeg(pen_));
        lineOpen_ = true;
    }
}

// Appends one Line or Cubic to the fill and the stroke, opening either sub-path at the pen if
// needed. After a rectangle at (0, 0), lineTo(5, 5) records Move (0, 0), then Line (5, 5).
void Graphics::add(const PathSegment& segment) {
    Layer& l = layer();
    if (l.fill) {
        if (!fillOpen_) {
            l.fillPath.push_back(moveSeg(pen_));
            // closeFill returns to this point, so it has to be the place where the new sub-path
            // really begins.
            start_ = pen_;
            fillOpen_ = true;
        }
        l.fillPath.push_back(segment);
    }
    if (auto* path = strokePath()) {
        if (!lineOpen_) path->push_back(moveSeg(pen_));
        lineOpen_ = true;
        path->push_back(segment);
    }
    // The pen moves last, since the Moves above need the old position. A Cubic ends at p3, a Line
    // at p1.
    pen_ = segment.kind == Kind::Cubic ? segment.p3 : segment.p1;
}

void Graphics::lineTo(double x, double y) { add(lineSeg({x, y})); }

void Graphics::curveTo(double cx, double cy, double ax, double ay) {
    // Raises the quadratic to an identical cubic by putting each control two thirds of the way
    // from an end point to c. From (0, 0) through (3, 3) to (6, 0) the controls are (2, 2) and (4,
    // 2).
    Point p0 = pen_, c{cx, cy}, a{ax, ay};
    add(cubicSeg({p0.x + 2.0 / 3 * (c.x - p0.x), p0.y + 2.0 / 3 * (c.y - p0.y)},
                 {a.x + 2.0 / 3 * (c.x - a.x), a.y + 2.0 / 3 * (c.y - a.y)}, a));
}

// The path must not be empty and must begin with a Move, because the pen is set from its first
// point.
void Graphics::addClosed(const std::vector<PathSegment>& path) {
    Layer& l = layer();
    if (l.fill) l.fillPath.insert(l.fillPath.end(), path.begin(), path.end());
    if (auto* stroke = strokePath()) stroke->insert(stroke->end(), path.begin(), path.end());
    // A closed figure is complete: the next line starts a new sub-path at its first point.
    pen_ = start_ = path.front().p1;
    fillOpen_ = lineOpen_ = false;
}

void Graphics::drawCircle(double x, double y, double radius) {
    drawEllipse(x - radius, y - radius, 2 * radius, 2 * radius);
}

void Graphics::drawEllipse(double x, double y, double width, double height) {
    double rx = width / 2, ry = height / 2;
    Point c{x + rx, y + ry};
    // The Move is at angle 0, the start of quarter 0, and each quarter begins where the one before
    // it ended.
    addClosed({moveSeg({c.x + rx, c.y}), quarter(c, rx, ry, 0), quarter(c, rx, ry, 1), quarter(c, rx, ry, 2),
               quarter(c, rx, ry, 3), closeSeg()});
}

void Graphics::drawRect(double x, double y, double width, double height) {
    addClosed({moveSeg({x, y}), lineSeg({x + width, y}), lineSeg({x + width, y + height}), lineSeg({x, y + height}),
               closeSeg()});
}

void Graphics::drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                             double ellipseHeight) {
    if (std::isnan(ellipseHeight)) ellipseHeight = ellipseWidth;
    // A corner radius is at most half the side, so two corners never overlap. For 100 by 20 with
    // an ellipse of 30 by 30, rx is 15 but ry is cut from 15 to 10.
    double rx = std::clamp(ellipseWidth / 2, 0.0, std::abs(width) / 2);
    double ry = std::clamp(ellipseHeight / 2, 0.0, std::abs(height) / 2);
    if (rx == 0 || ry == 0) return drawRect(x, y, width, height);
    double r = x + width, b = y + height;
    // Starts on the right edge just below the top corner and goes down, so each straight edge ends
    // exactly where the following quarter starts.
    addClosed({moveSeg({r, y + ry}), lineSeg({r, b - ry}), quarter({r - rx, b - ry}, rx, ry, 0),
               lineSeg({x + rx, b}), quarter({x + rx, b - ry}, rx, ry, 1), lineSeg({x, y + ry}),
               quarter({x + rx, y + ry}, rx, ry, 2), lineSeg({r - rx, y}), quarter({r - rx, y + ry}, rx, ry, 3),
               closeSeg()});
}

} // namespace kv
