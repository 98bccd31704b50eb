#pragma once

#include "platform/core/Geometry.h"

namespace kv {

// A 2x3 affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
// translate, scale, rotate and concat append: the new step is applied after the existing ones.
struct Matrix {
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double tx = 0;
    double ty = 0;

    // The transform that changes nothing, and the single steps as transforms of their own.
    static Matrix identity() { return {}; }
    static Matrix translation(double dx, double dy);
    static Matrix scaling(double sx, double sy);
    static Matrix rotation(double radians);

    // Appends a step to this transform; returns it for chaining.
    Matrix& translate(double dx, double dy);
    Matrix& scale(double sx, double sy);
    Matrix& rotate(double radians);
    // This transform followed by `then`.
    Matrix& concat(const Matrix& then);
    // Returns false (and leaves the matrix alone) when it cannot be inverted.
    bool invert();
    // The inverse, or the identity for a transform that flattens everything (callers get a usable
    // answer instead of infinities).
    Matrix inverted() const;

    // Rotation then scale then translation, as one box transform.
    void createBox(double scaleX, double scaleY, double radians = 0, double dx = 0, double dy = 0);
    // Gradients are defined on a square from -819.2 to 819.2; this maps that square onto a box of
    // width x height at (dx, dy), turned by `radians` about the box centre.
    void createGradientBox(double width, double height, double radians = 0, double dx = 0, double dy = 0);

    // Where a point goes, translation included.
    Point transformPoint(Point p) const;
    Point apply(double x, double y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
    // The transform that applies `inner` first and then this one.
    Matrix operator*(const Matrix& inner) const;
    // Where a direction goes: the translation left out.
    Point deltaTransformPoint(Point p) const;
    // True when it changes nothing.
    bool isIdentity() const;
};

} // namespace kv
