#pragma once

namespace kv {

// The cosine and sine of an angle.
struct Turn {
    double c = 1, s = 0;
};

// One drawn piece of a body, worked out afresh by the renderer every frame.
struct Segment {
    // The direction it points in, as the cosine and sine of its angle: images are turned by
    // these, so a frame needs no trigonometry per image.
    double ca = 1, sa = 0;
    double x = 0, y = 0;
    bool iiv = false; // near the view
};

} // namespace kv
