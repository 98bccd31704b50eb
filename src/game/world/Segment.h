#pragma once

namespace kv {

// One drawn piece of a body, worked out afresh by the renderer every frame.
struct Segment {
    double ang = 0;
    double x = 0, y = 0;
    bool iiv = false; // near the view
};

} // namespace kv
