#include "platform/core/Matrix.h"

#include <cmath>

namespace kv {

namespace {
// Half the side of the square every gradient is defined on.
constexpr double kGradientSide = 1638.4;
} // namespace

Matrix Matrix::translation(double dx, double dy) { return {1, 0, 0, 1, dx, dy}; }

Matrix Matrix::scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }

Matrix Matrix::rotation(double radians) {
    double cs = std::cos(radians), sn = std::sin(radians);
    return {cs, sn, -sn, cs, 0, 0};
}

Matrix& Matrix::translate(double dx, double dy) {
    tx += dx;
    ty += dy;
    return *this;
}

Matrix& Matrix::scale(double sx, double sy) { return concat(scaling(sx, sy)); }

Matrix& Matrix::rotate(double radians) { return concat(rotation(radians)); }

Matrix& Matrix::concat(const Matrix& then) {
    *this = then * *this;
    return *this;
}

bool Matrix::invert() {
    double det = a * d - b * c;
    if (det == 0 || !std::isfinite(det)) return false;
    Matrix m{d / det, -b / det, -c / det, a / det, 0, 0};
    m.tx = -(m.a * tx + m.c * ty);
    m.ty = -(m.b * tx + m.d * ty);
    *this = m;
    return true;
}

Matrix Matrix::inverted() const {
    Matrix m = *this;
    return m.invert() ? m : Matrix{};
}

void Matrix::createBox(double scaleX, double scaleY, double radians, double dx, double dy) {
    *this = rotation(radians);
    scale(scaleX, scaleY);
    translate(dx, dy);
}

void Matrix::createGradientBox(double width, double height, double radians, double dx, double dy) {
    createBox(width / kGradientSide, height / kGradientSide, radians, dx + width / 2, dy + height / 2);
}

Point Matrix::transformPoint(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

Point Matrix::deltaTransformPoint(Point p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }

bool Matrix::isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }

Matrix Matrix::operator*(const Matrix& inner) const {
    return {a * inner.a + c * inner.b,        b * inner.a + d * inner.b,
            a * inner.c + c * inner.d,        b * inner.c + d * inner.d,
            a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
}

} // namespace kv
