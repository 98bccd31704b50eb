#pragma once

namespace kv {

struct Point {
    double x = 0;
    double y = 0;
};

// A rectangle in drawing units: bounds of pictures, shapes and display nodes.
struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    // The far edges, and whether a point lies inside (edges included).
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool contains(double px, double py) const { return px >= x && px <= right() && py >= y && py <= bottom(); }
};

// A rectangle of whole texels (pixel copies and fills).
struct IntRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

} // namespace kv
