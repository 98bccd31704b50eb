#include "render/art/Pictures.h"

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace kv {

namespace {

constexpr double kPi = std::numbers::pi;

// Colours 10 to 28 reuse frames: 10 looks like 1, 28 like 7, 19 and 20 share a frame and differ
// only in their stars, and the later frames are not in palette order.
constexpr std::array<int, 29> kFrameOf{0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  1,  10, 11, 12, 13,
                                       14, 15, 16, 17, 18, 18, 19, 20, 21, 24, 22, 25, 23, 7};

struct Stars {
    std::vector<double> steps; // centre angles as multiples of 2π / division
    double division;
    double inner, tip;
    double alpha;
};

const Stars* starsOf(int colour) {
    static const Stars ten{{-1, 0, 1}, 8, 2.4, 6.2, 1};
    static const Stars nineteen{{-2, -1, 0, 1, 2}, 15, 1.2, 3.1, 0.7};
    static const Stars twenty{{-1.5, -0.5, 0.5, 1.5}, 15, 1.4, 3.6, 0.7};
    switch (colour) {
    case 10: return &ten;
    case 19: return &nineteen;
    case 20: return &twenty;
    default: return nullptr;
    }
}

// A five-pointed star from the inner corner at angle 0, inner corners and tips alternating.
void star(Graphics& g, double cx, double cy, double inner, double tip) {
    g.moveTo(cx + inner, cy);
    for (int m = 0; m < 5; ++m) {
        const double a = 2 * kPi * m / 5, t = 2 * kPi * (m + 0.5) / 5;
        g.lineTo(cx + inner * std::cos(a), cy + inner * std::sin(a));
        g.lineTo(cx + tip * std::cos(t), cy + tip * std::sin(t));
    }
    g.lineTo(cx + inner, cy);
}

} // namespace

int bodyFrameOf(int colour) {
    return colour >= 0 && colour < static_cast<int>(kFrameOf.size()) ? kFrameOf[static_cast<size_t>(colour)] : 0;
}

void drawStars(Bitmap& frame, int colour, int scale) {
    const Stars* stars = starsOf(colour);
    if (!stars) return;
    Shape s;
    for (double step : stars->steps) {
        const double a = 2 * kPi * step / stars->division;
        // One fill per star, so that neighbouring stars never cancel out where they touch.
        s.graphics.beginFill(0xFFFFFF, stars->alpha);
        star(s.graphics, 32 + 26 * std::cos(a), 32 + 26 * std::sin(a), stars->inner, stars->tip);
        s.graphics.endFill();
    }
    frame.draw(s, scaled(scale));
}

Bitmap bodyGlow(const Bitmap& frame, int scale) {
    // Room for all the blur reaches, so that the halo fades out before the bitmap's edges.
    const BlurFilter blur{24.0 * scale, 24.0 * scale, 3};
    const int room = blurReach(blur.blurX, blur.quality) + scale;
    Bitmap bm(frame.width() + 2 * room, frame.height() + 2 * room);
    bm.draw(frame, Matrix::translation(room, room));
    bm.applyFilter(blur);
    return bm;
}

// The pattern was drawn at the same scale, so it fills texel for texel as it does at one texel a
// unit: only the disc grows.
Bitmap foodPicture(const Bitmap& pattern, int scale) {
    Bitmap bm = canvas(64, 64, scale);
    if (pattern.empty()) return bm;
    Shape s;
    s.graphics.beginBitmapFill(pattern, Matrix::scaling(0.6, 0.6), false, true);
    s.graphics.drawCircle(32.0 * scale, 32.0 * scale, 128.0 * scale);
    s.graphics.endFill();
    bm.draw(s);
    return bm;
}

} // namespace kv
