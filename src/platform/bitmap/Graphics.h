#pragma once

#include "platform/core/Matrix.h"
#include "platform/core/Geometry.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace kv {

class Bitmap;

enum class GradientType { Linear, Radial };
enum class SpreadMethod { Pad, Reflect, Repeat };
enum class CapsStyle { None, Round, Square };
enum class JointStyle { Round, Miter, Bevel };
// How a line's thickness follows the transform the shape is drawn with.
enum class LineScaleMode { Normal, None, Horizontal, Vertical };

struct SolidPaint {
    uint32_t colour = 0; // 0xRRGGBB
    double alpha = 1;
};

struct GradientStop {
    uint32_t colour = 0; // 0xRRGGBB
    double alpha = 1;
    double ratio = 0; // 0..255 along the gradient
};

// Gradients live on the square -819.2..819.2; `matrix` maps that square into shape space
// (Matrix::createGradientBox builds it). Radial gradients have their circle of radius 819.2 at
// the origin and their focal point at focalPointRatio * 819.2 on the x axis.
struct GradientPaint {
    GradientType type = GradientType::Linear;
    std::vector<GradientStop> stops;
    Matrix matrix;
    SpreadMethod spread = SpreadMethod::Pad;
    double focalPointRatio = 0;
};

// `matrix` maps bitmap texels into shape space. Without repeat the edge texels stretch outward.
struct BitmapPaint {
    std::shared_ptr<const Bitmap> bitmap;
    Matrix matrix;
    bool repeat = true;
    bool smooth = false;
};

using Paint = std::variant<SolidPaint, GradientPaint, BitmapPaint>;

struct LineStyle {
    double thickness = 0; // 0 draws a hairline one texel wide
    Paint paint = SolidPaint{};
    bool pixelHinting = false;
    LineScaleMode scaleMode = LineScaleMode::Normal;
    CapsStyle caps = CapsStyle::Round;
    JointStyle joints = JointStyle::Round;
    double miterLimit = 3;
};

// One piece of a path, in shape coordinates; quadratic curves are kept as cubic ones.
struct PathSegment {
    enum class Kind { Move, Line, Cubic, Close };
    Kind kind = Kind::Move;
    Point p1, p2, p3; // Move/Line use p1; Cubic uses p1, p2 (controls) and p3 (end)
};

// Records vector drawing commands for later drawing into a bitmap. A fill collects every path
// drawn between beginFill (or a gradient or bitmap fill) and endFill, closes each of them and
// fills them together with the even-odd rule; lines are drawn with the style current when each
// segment was added, over the fill they belong to.
class Graphics {
public:
    struct Stroke {
        LineStyle style;
        std::vector<PathSegment> path;
    };
    struct Layer {
        std::optional<Paint> fill;
        std::vector<PathSegment> fillPath;
        std::vector<Stroke> strokes;
    };

    // Forgets everything drawn so far and turns fill and lines off.
    void clear();

    // The paint of the shapes drawn until endFill: a colour, a gradient or a bitmap; endFill closes the fill.
    void beginFill(uint32_t colour, double alpha = 1);
    void beginGradientFill(GradientType type, const std::vector<uint32_t>& colours,
                           const std::vector<double>& alphas, const std::vector<double>& ratios,
                           const Matrix& matrix = {}, SpreadMethod spread = SpreadMethod::Pad,
                           double focalPointRatio = 0);
    void beginBitmapFill(const Bitmap& bitmap, const Matrix& matrix = {}, bool repeat = true, bool smooth = false);
    void endFill();

    // A NaN thickness (the default) turns lines off.
    void lineStyle(double thickness = std::numeric_limits<double>::quiet_NaN(), uint32_t colour = 0,
                   double alpha = 1, bool pixelHinting = false, LineScaleMode scaleMode = LineScaleMode::Normal,
                   CapsStyle caps = CapsStyle::Round, JointStyle joints = JointStyle::Round, double miterLimit = 3);
    // Replaces the paint of the current line style (which must be on) with a gradient.
    void lineGradientStyle(GradientType type, const std::vector<uint32_t>& colours,
                           const std::vector<double>& alphas, const std::vector<double>& ratios,
                           const Matrix& matrix = {}, SpreadMethod spread = SpreadMethod::Pad,
                           double focalPointRatio = 0);

    // Moves the pen without drawing, and draws a straight line from it.
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    // Quadratic curve from the pen through control (cx, cy) to anchor (ax, ay).
    void curveTo(double cx, double cy, double ax, double ay);
    void drawCircle(double x, double y, double radius);
    void drawEllipse(double x, double y, double width, double height);
    void drawRect(double x, double y, double width, double height);
    // Corners are quarter ellipses of the given full width and height (height defaults to width).
    void drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                       double ellipseHeight = std::numeric_limits<double>::quiet_NaN());

    // Everything recorded, in drawing order (the last layer may still be open).
    const std::vector<Layer>& layers() const { return layers_; }

private:
    Layer& layer();
    void startLayer(std::optional<Paint> fill);
    void closeFill();
    std::vector<PathSegment>* strokePath();
    void add(const PathSegment& segment);
    void addClosed(const std::vector<PathSegment>& path);

    std::vector<Layer> layers_;
    std::optional<LineStyle> line_;
    bool newStroke_ = true; // the line style changed: the next line starts a stroke of its own
    bool lineOpen_ = false; // the current stroke sub-path has its start point
    bool fillOpen_ = false; // the current fill sub-path has its start point
    Point pen_;
    Point start_; // where the current fill sub-path began
};

// A display object that is only vector drawing.
class Shape {
public:
    Graphics graphics;
};

} // namespace kv
