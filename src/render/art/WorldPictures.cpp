#include "render/art/Pictures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kv {

namespace {
// The arrow's outline keeps this many units from the picture's edges, its mitred corners too.
constexpr int kArrowClear = 5;
} // namespace

Bitmap steeringArrow(int scale) {
    // Drawn twice in the same place: the white body over the black outline leaves only the
    // outline's outer half, a thin dark rim that keeps the arrow readable on light food.
    const std::initializer_list<Point> outline = {{6, 21.12}, {6, 42.88}, {32, 39.68}, {32, 57.6},
                                                  {58, 32},   {32, 6.4},  {32, 24.32}};
    Shape rim;
    rim.graphics.lineStyle(9, 0x000000, 1, false, LineScaleMode::Normal, CapsStyle::None, JointStyle::Miter, 16);
    rim.graphics.beginFill(0xFFFFFF);
    outlinedPolygon(rim.graphics, outline);
    rim.graphics.endFill();
    Shape body;
    body.graphics.beginFill(0xFFFFFF);
    polygon(body.graphics, outline);
    body.graphics.endFill();

    Bitmap bm = canvas(84, 84, scale);
    const Matrix at = scaled(scale, 10, 10);
    bm.draw(rim, at);
    bm.draw(body, at);
    glow(bm, 12 * scale, scale, kArrowClear);
    return bm;
}

Bitmap shadowRing(int scale) {
    const int side = kShadowRingSide * scale;
    Bitmap bm(side, side);
    std::span<uint32_t> texels = bm.premultiplied();
    // A texel's centre in units, measured like the one-texel-a-unit ring's texel corners.
    auto unit = [scale](int texel) { return (texel + 0.5) / scale - 0.5; };
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const double d = std::hypot(unit(x) + kShadowRingLeft - 55.0, unit(y) + kShadowRingTop - 60.0) - 29;
            const double k = std::min(1.0, std::abs(d) * 0.05);
            const auto alpha = static_cast<uint32_t>(255 * (1 - k));
            // Black: the premultiplied word is the alpha alone.
            texels[static_cast<size_t>(y * side + x)] = alpha << 24;
        }
    }
    return bm;
}

Bitmap eyeRing(int scale) {
    Bitmap bm = canvas(32, 32, scale);
    Shape s;
    // Two circles in one fill: the inner one cuts the hole.
    s.graphics.beginFill(0xFFFFFF);
    s.graphics.drawCircle(16, 16, 16);
    s.graphics.drawCircle(16, 16, kEyeRingInner);
    s.graphics.endFill();
    bm.draw(s, scaled(scale));
    return bm;
}

Bitmap gradientBulb(int scale) {
    Bitmap bm = canvas(64, 64, scale);
    Matrix box;
    box.createGradientBox(64, 64, 0, 0, 0);
    Shape s;
    s.graphics.beginGradientFill(GradientType::Linear, {0xFF8080, 0xCC0303, 0xA01010, 0x000000}, {1, 1, 1, 0},
                                 {0, 128, 252, 255}, box);
    s.graphics.drawRect(0, 0, 64, 64);
    s.graphics.endFill();
    bm.draw(s, scaled(scale));
    return bm;
}

Bitmap bracketBulb(int scale) {
    Bitmap bm = canvas(84, 84, scale);
    Shape s;
    // One fill each: overlapping rectangles of a single fill would cancel out where they cross.
    for (const Rect& r : {Rect{13, 10, 29, 64}, Rect{13, 10, 58, 22}, Rect{13, 54, 58, 22}}) {
        s.graphics.beginFill(0xFF5609);
        s.graphics.drawRect(r.x, r.y, r.width, r.height);
        s.graphics.endFill();
    }
    bm.draw(s, scaled(scale));
    glow(bm, 20 * scale, scale, 10);
    return bm;
}

Bitmap antennaLink(int scale) {
    Bitmap bm = canvas(54, 20, scale);
    Matrix box;
    box.createGradientBox(54, 20, std::numbers::pi / 2, 0, 0);
    Shape s;
    Graphics& g = s.graphics;
    g.beginGradientFill(GradientType::Linear, {0x404040, 0xFFFFFF, 0xFFFFFF, 0x404040}, {1, 1, 1, 1},
                        {0, 107, 148, 255}, box);
    g.moveTo(10, 0);
    g.lineTo(44, 0);
    g.curveTo(54, 10, 44, 20);
    g.lineTo(10, 20);
    g.curveTo(0, 10, 10, 0);
    g.endFill();
    bm.draw(s, scaled(scale));
    return bm;
}

Bitmap backgroundTile(const Bitmap& tile, int scale) {
    Bitmap bm = canvas(520, 520, scale, 0xFF080808);
    for (double y : {0, 512}) {
        for (double x : {0, 512}) bm.draw(tile, Matrix::translation(x * scale, y * scale));
    }
    return bm;
}

Bitmap minimapDisc(int scale) {
    const Bitmap plain = disc(94, 94, 47, 47, 37, 0x303238, scale);
    Bitmap bm = plain;
    Shape quarters;
    for (const Rect& r : {Rect{47, 0, 47, 47}, Rect{0, 47, 47, 47}}) {
        quarters.graphics.beginFill(0x50535B);
        quarters.graphics.drawRect(r.x, r.y, r.width, r.height);
        quarters.graphics.endFill();
    }
    bm.draw(quarters, scaled(scale));
    // The quarters reach past the disc; the plain disc's alpha trims them back to it.
    bm.copyChannel(plain, IntRect{0, 0, plain.width(), plain.height()}, 0, 0, Channel::Alpha, Channel::Alpha);
    return bm;
}

Bitmap minimap(int scale) {
    Bitmap bm = minimapDisc(scale);
    shadow(bm, 4 * scale, 4 * scale, scale, 47 - 37);
    return bm;
}

} // namespace kv
