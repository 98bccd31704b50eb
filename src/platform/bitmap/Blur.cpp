#include "platform/bitmap/Bitmap.h"
#include "platform/bitmap/FilterPasses.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace kv {

namespace {
// The most passes a blur makes; more would only cost time.
constexpr int kMaxQuality = 15;

// A box of real width: `full` whole taps on each side of the centre and a part-weight tap just
// beyond them, so that a width of 24 blurs more than one of 23 and less than one of 25.
struct Box {
    int full = 0;
    double part = 0;
    double scale = 1;
};

std::optional<Box> boxOf(double width) {
    if (!(width > 1)) return std::nullopt;
    int full = static_cast<int>(std::floor((width - 1) / 2));
    return Box{full, (width - (2 * full + 1)) / 2, 1 / width};
}

// One box pass along a line of `n` samples `step` floats apart. The running sum makes the cost
// independent of the box width.
void boxLine(float* line, int n, int step, const Box& box, float edge, std::vector<double>& sums,
             std::vector<float>& padded) {
    int pad = box.full + 1;
    padded.assign(static_cast<size_t>(n) + 2 * pad, edge);
    for (int i = 0; i < n; ++i) padded[i + pad] = line[static_cast<ptrdiff_t>(i) * step];
    sums.resize(padded.size() + 1);
    sums[0] = 0;
    for (size_t i = 0; i < padded.size(); ++i) sums[i + 1] = sums[i] + padded[i];
    for (int i = 0; i < n; ++i) {
        int c = i + pad;
        double whole = sums[c + box.full + 1] - sums[c - box.full];
        double ends = box.part * (padded[c - pad] + padded[c + pad]);
        line[static_cast<ptrdiff_t>(i) * step] = static_cast<float>((whole + ends) * box.scale);
    }
}
} // namespace

void blurPlane(Plane& plane, double blurX, double blurY, int quality, float edge) {
    auto bx = boxOf(blurX), by = boxOf(blurY);
    quality = std::min(quality, kMaxQuality);
    if ((!bx && !by) || quality < 1 || plane.values.empty()) return;
    std::vector<double> sums;
    std::vector<float> padded;
    const int ch = plane.channels, w = plane.width, h = plane.height;
    float* v = plane.values.data();
    for (int pass = 0; pass < quality; ++pass) {
        if (bx)
            for (int y = 0; y < h; ++y)
                for (int c = 0; c < ch; ++c) boxLine(v + (static_cast<ptrdiff_t>(y) * w * ch) + c, w, ch, *bx, edge, sums, padded);
        if (by)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < ch; ++c) boxLine(v + static_cast<ptrdiff_t>(x) * ch + c, h, w * ch, *by, edge, sums, padded);
    }
}

void applyBlur(Bitmap& bitmap, const BlurFilter& filter) {
    Plane plane{bitmap.width(), bitmap.height(), 4, {}};
    auto texels = bitmap.premultiplied();
    plane.values.resize(texels.size() * 4);
    // Premultiplied values blur correctly: a transparent neighbour adds no colour, so edges do not darken.
    for (size_t i = 0; i < texels.size(); ++i)
        for (int c = 0; c < 4; ++c) plane.values[i * 4 + c] = ((texels[i] >> (8 * c)) & 0xFF) / 255.0f;
    blurPlane(plane, filter.blurX, filter.blurY, filter.quality, 0);
    for (size_t i = 0; i < texels.size(); ++i) {
        auto byte = [&](int c) { return static_cast<uint32_t>(std::clamp(std::lround(plane.values[i * 4 + c] * 255), 0L, 255L)); };
        uint32_t a = byte(3);
        texels[i] = a << 24 | std::min(a, byte(2)) << 16 | std::min(a, byte(1)) << 8 | std::min(a, byte(0));
    }
}

} // namespace kv
