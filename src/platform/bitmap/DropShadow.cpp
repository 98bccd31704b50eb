#include "platform/bitmap/Bitmap.h"
#include "platform/bitmap/FilterPasses.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kv {

namespace {
// Offsets this close to a whole texel are taken as whole, so that cos(90 degrees) moves nothing.
double tidy(double v) {
    double r = std::round(v);
    return std::abs(v - r) < 1e-9 ? r : v;
}

// The object's alpha (or for inner shadows the lack of it), read at (x - dx, y - dy) with
// bilinear weights; beyond the bitmap the object is absent.
Plane shiftedAlpha(const Bitmap& bitmap, double dx, double dy, bool inverted) {
    const int w = bitmap.width(), h = bitmap.height();
    auto texels = bitmap.premultiplied();
    const float outside = inverted ? 1.0f : 0.0f;
    auto at = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h) return outside;
        float a = (texels[static_cast<size_t>(y) * w + x] >> 24) / 255.0f;
        return inverted ? 1 - a : a;
    };
    double fx = dx - std::floor(dx), fy = dy - std::floor(dy);
    int ix = static_cast<int>(std::floor(dx)), iy = static_cast<int>(std::floor(dy));
    Plane plane{w, h, 1, std::vector<float>(texels.size())};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Sample point x - dx lies between x - ix - 1 and x - ix.
            int sx = x - ix, sy = y - iy;
            double top = at(sx, sy) * (1 - fx) + at(sx - 1, sy) * fx;
            double bottom = at(sx, sy - 1) * (1 - fx) + at(sx - 1, sy - 1) * fx;
            plane.values[static_cast<size_t>(y) * w + x] = static_cast<float>(top * (1 - fy) + bottom * fy);
        }
    }
    return plane;
}

struct Rgba {
    double r, g, b, a; // premultiplied, 0..1
};

Rgba unpack(uint32_t p) {
    return {((p >> 16) & 0xFF) / 255.0, ((p >> 8) & 0xFF) / 255.0, (p & 0xFF) / 255.0, (p >> 24) / 255.0};
}

uint32_t pack(const Rgba& c) {
    auto byte = [](double v) { return static_cast<uint32_t>(std::clamp(std::lround(v * 255), 0L, 255L)); };
    uint32_t a = byte(c.a);
    return a << 24 | std::min(a, byte(c.r)) << 16 | std::min(a, byte(c.g)) << 8 | std::min(a, byte(c.b));
}

Rgba scaled(const Rgba& c, double k) { return {c.r * k, c.g * k, c.b * k, c.a * k}; }

Rgba sum(const Rgba& x, const Rgba& y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }

Rgba composite(const Rgba& object, double shadow, const Rgba& colour, const DropShadowFilter& f) {
    Rgba tint = scaled(colour, shadow); // the shadow as a premultiplied colour
    if (f.inner) {
        Rgba inside = scaled(tint, object.a);
        if (f.knockout || f.hideObject) return inside;
        // Laid on top of the object and kept within its alpha.
        Rgba kept = scaled(object, 1 - shadow);
        return {inside.r + kept.r, inside.g + kept.g, inside.b + kept.b, object.a};
    }
    if (f.knockout) return scaled(tint, 1 - object.a);
    if (f.hideObject) return tint;
    return sum(object, scaled(tint, 1 - object.a));
}
} // namespace

void applyDropShadow(Bitmap& bitmap, const DropShadowFilter& f) {
    double radians = f.angleDeg * std::numbers::pi / 180;
    double dx = tidy(f.distance * std::cos(radians)), dy = tidy(f.distance * std::sin(radians));
    Plane shadow = shiftedAlpha(bitmap, dx, dy, f.inner);
    blurPlane(shadow, f.blurX, f.blurY, f.quality, f.inner ? 1.0f : 0.0f);
    Rgba colour{((f.colour >> 16) & 0xFF) / 255.0, ((f.colour >> 8) & 0xFF) / 255.0, (f.colour & 0xFF) / 255.0, 1};
    double alpha = std::clamp(f.alpha, 0.0, 1.0), strength = std::max(0.0, f.strength);
    auto texels = bitmap.premultiplied();
    for (size_t i = 0; i < texels.size(); ++i) {
        double s = std::min(1.0, shadow.values[i] * strength) * alpha;
        texels[i] = pack(composite(unpack(texels[i]), s, colour, f));
    }
}

} // namespace kv
