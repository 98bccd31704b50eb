#pragma once

namespace kv {

struct Point {
    double x = 0;
    double y = 0;
};

// A rectangle in drawing units (bounds of pictures and shapes).
struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// A rectangle of whole texels (pixel copies and fills).
struct IntRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

} // namespace kv
