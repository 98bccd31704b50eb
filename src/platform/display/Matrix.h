#pragma once

#include <algorithm>

namespace kv {

struct Point {
    double x = 0, y = 0;
};

struct Rect {
    double x = 0, y = 0, width = 0, height = 0;
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool contains(double px, double py) const {
        return px >= x && px <= right() && py >= y && py <= bottom();
    }
};

// A 2x3 affine transform: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Point apply(double x, double y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }

    // The transform that applies `inner` first and then this one.
    Matrix operator*(const Matrix& inner) const {
        return {a * inner.a + c * inner.b,   b * inner.a + d * inner.b,
                a * inner.c + c * inner.d,   b * inner.c + d * inner.d,
                a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }

    // The inverse; a transform that flattens everything (determinant 0) has none and gives the
    // identity, so callers get a usable answer instead of infinities.
    Matrix inverted() const {
        double det = a * d - b * c;
        if (det == 0) return {};
        double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
};

// Grows an axis-aligned box point by point; starts empty.
class BoundsBuilder {
public:
    void add(Point p) {
        if (empty_) {
            minX_ = maxX_ = p.x;
            minY_ = maxY_ = p.y;
            empty_ = false;
            return;
        }
        minX_ = std::min(minX_, p.x);
        maxX_ = std::max(maxX_, p.x);
        minY_ = std::min(minY_, p.y);
        maxY_ = std::max(maxY_, p.y);
    }
    bool empty() const { return empty_; }
    Rect rect() const { return {minX_, minY_, maxX_ - minX_, maxY_ - minY_}; }

private:
    bool empty_ = true;
    double minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;
};

} // namespace kv
