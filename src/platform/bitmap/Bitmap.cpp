/*
 * Reads, copies, draws and filters texels held in one array of premultiplied words. Calls that
 * deal in straight colour convert through premultiply and unpremultiply, while copyPixels moves
 * the stored words unchanged. Both copying methods first clip with clipCopy. Drawing runs Cairo on
 * the same memory through a Canvas, and colour transforms that Cairo is not asked to do are
 * applied to a temporary bitmap that is then drawn.
 */
#include "platform/bitmap/Bitmap.h"

#include "platform/bitmap/Canvas.h"
#include "platform/bitmap/FilterPasses.h"
#include "platform/bitmap/Graphics.h"
#include "platform/bitmap/ShapePainter.h"
#include "platform/core/Log.h"

#include <cairo.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <cmath>
#include <string>

namespace kv {

namespace {
uint32_t pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }

uint32_t byteAt(uint32_t word, int shift) { return (word >> shift) & 0xFF; }

// Rounds before clamping: 127.5 gives 128, 300 gives 255 and -3 gives 0.
uint32_t clampByte(double v) { return static_cast<uint32_t>(std::clamp(std::lround(v), 0L, 255L)); }

// Clips a copy of `from` (in src) placed at (dx, dy) to both bitmaps; false when nothing is left.
bool clipCopy(IntRect& from, int& dx, int& dy, int srcW, int srcH, int dstW, int dstH) {
    // Cutting the source's left edge moves the target by the same amount, so the remaining texels
    // land where they would have: from.x -3, width 10, dx 5 become 0, 7 and 8.
    if (from.x < 0) { dx -= from.x; from.width += from.x; from.x = 0; }
    if (from.y < 0) { dy -= from.y; from.height += from.y; from.y = 0; }
    // The mirror case: dx -2 skips the first two source columns. from.x is already at least 0 and
    // only grows here, so the first step need not be repeated.
    if (dx < 0) { from.x -= dx; from.width += dx; dx = 0; }
    if (dy < 0) { from.y -= dy; from.height += dy; dy = 0; }
    // A rectangle wholly outside gives a zero or negative size here, which the return value
    // reports.
    from.width = std::min({from.width, srcW - from.x, dstW - dx});
    from.height = std::min({from.height, srcH - from.y, dstH - dy});
    return from.width > 0 && from.height > 0;
}

int shiftOf(Channel c) {
    switch (c) {
    case Channel::Alpha: return 24;
    case Channel::Red: return 16;
    case Channel::Green: return 8;
    case Channel::Blue: break;
    }
    return 0;
}

void transformColours(Bitmap& bitmap, const ColorTransform& ct) {
    for (uint32_t& texel : bitmap.premultiplied()) {
        // With no positive alpha offset a transparent texel would clamp back to alpha 0, so it can
        // be skipped.
        if (texel == 0 && ct.alphaOffset <= 0) continue;
        uint32_t s = unpremultiply(texel);
        texel = premultiply(pack(clampByte(byteAt(s, 24) * ct.alphaMultiplier + ct.alphaOffset),
                                 clampByte(byteAt(s, 16) * ct.redMultiplier + ct.redOffset),
                                 clampByte(byteAt(s, 8) * ct.greenMultiplier + ct.greenOffset),
                                 clampByte(byteAt(s, 0) * ct.blueMultiplier + ct.blueOffset)));
    }
}
} // namespace

uint32_t premultiply(uint32_t argb) {
    uint32_t a = byteAt(argb, 24);
    if (a == 255) return argb;
    if (a == 0) return 0;
    // Adding 127 rounds to nearest. The result never exceeds the alpha, as premultiplied words
    // require: 200 at alpha 128 gives 100, and 255 gives 128.
    auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
    return pack(a, mul(byteAt(argb, 16)), mul(byteAt(argb, 8)), mul(byteAt(argb, 0)));
}

uint32_t unpremultiply(uint32_t p) {
    uint32_t a = byteAt(p, 24);
    if (a == 255) return p;
    if (a == 0) return 0;
    // Rounds to nearest too, yet the round trip can lose a step: 100 at alpha 128 comes back as
    // 199, not 200. The cap holds a colour stored above its alpha within a byte.
    auto div = [a](uint32_t c) { return std::min(255u, (c * 255 + a / 2) / a); };
    return pack(a, div(byteAt(p, 16)), div(byteAt(p, 8)), div(byteAt(p, 0)));
}

Bitmap::Bitmap(int width, int height, uint32_t argb) {
    if (width > kMaxSide || height > kMaxSide) {
        log::line("bitmap: " + std::to_string(width) + "x" + std::to_string(height) + " is too large, left empty");
        return;
    }
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    // Widening before the multiplication keeps the texel count out of int range limits.
    pixels_.assign(static_cast<size_t>(width_) * height_, premultiply(argb));
}

uint32_t Bitmap::getPixel32(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return unpremultiply(pixels_[static_cast<size_t>(y) * width_ + x]);
}

void Bitmap::setPixel32(int x, int y, uint32_t argb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * width_ + x] = premultiply(argb);
}

void Bitmap::fillRect(const IntRect& rect, uint32_t argb) {
    int x0 = std::max(0, rect.x), y0 = std::max(0, rect.y);
    int x1 = std::min(width_, rect.x + rect.width), y1 = std::min(height_, rect.y + rect.height);
    uint32_t p = premultiply(argb);
    for (int y = y0; y < y1; ++y)
        std::fill_n(pixels_.begin() + static_cast<ptrdiff_t>(y) * width_ + x0, std::max(0, x1 - x0), p);
}

void Bitmap::copyPixels(const Bitmap& src, const IntRect& from, int dx, int dy) {
    IntRect r = from;
    if (!clipCopy(r, dx, dy, src.width_, src.height_, width_, height_)) return;
    // Overlapping rows could be overwritten before they are read, so the source is copied first.
    // The rectangle is already clipped, and the second call sees two different bitmaps.
    if (&src == this) {
        Bitmap copy = src;
        return copyPixels(copy, r, dx, dy);
    }
    for (int row = 0; row < r.height; ++row) {
        auto in = src.pixels_.begin() + static_cast<ptrdiff_t>(r.y + row) * src.width_ + r.x;
        std::copy_n(in, r.width, pixels_.begin() + static_cast<ptrdiff_t>(dy + row) * width_ + dx);
    }
}

void Bitmap::copyChannel(const Bitmap& src, const IntRect& from, int dx, int dy, Channel srcChannel,
                         Channel dstChannel) {
    IntRect r = from;
    if (!clipCopy(r, dx, dy, src.width_, src.height_, width_, height_)) return;
    if (&src == this) {
        Bitmap copy = src;
        return copyChannel(copy, r, dx, dy, srcChannel, dstChannel);
    }
    int sShift = shiftOf(srcChannel), dShift = shiftOf(dstChannel);
    for (int row = 0; row < r.height; ++row) {
        for (int col = 0; col < r.width; ++col) {
            uint32_t value = byteAt(src.getPixel32(r.x + col, r.y + row), sShift);
            uint32_t& texel = pixels_[static_cast<size_t>(dy + row) * width_ + dx + col];
            // Only the target channel's byte is replaced: 0x40 written to the alpha of 0xFF102030
            // gives 0x40102030, which is then premultiplied again so that its colours follow the
            // new alpha.
            uint32_t straight = unpremultiply(texel);
            // A texel made transparent has lost its colour; what comes back is black.
            texel = premultiply((straight & ~(0xFFu << dShift)) | value << dShift);
        }
    }
}

void Bitmap::draw(const Bitmap& src, const Matrix& m, const ColorTransform& ct, bool smoothing) {
    if (empty() || src.empty()) return;
    if (&src == this) {
        Bitmap copy = src;
        return draw(copy, m, ct, smoothing);
    }
    // Cairo's paint call below takes a single alpha factor, so other transforms are worked into a
    // copy, which is then drawn with a default transform.
    if (!ct.isAlphaOnly()) {
        Bitmap tinted = src;
        transformColours(tinted, ct);
        return draw(tinted, m, {}, smoothing);
    }
    Canvas canvas(*this);
    cairo_t* cr = canvas.context();
    cairo_surface_t* surface = sourceSurface(src);
    setMatrix(cr, m);
    // The matrix has to be set before this call, because Cairo ties a source to the user space in
    // force when it is set.
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), smoothing ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
    cairo_paint_with_alpha(cr, std::clamp(ct.alphaMultiplier, 0.0, 1.0));
    // Drops only this function's reference; the context keeps its own until the canvas goes at the
    // end of the scope.
    cairo_surface_destroy(surface);
}

void Bitmap::draw(const Shape& shape, const Matrix& m, const ColorTransform& ct) {
    if (empty()) return;
    if (!ct.isIdentity()) {
        // Colours are transformed after the shape is drawn, as one picture, then laid over this one.
        Bitmap layer(width_, height_);
        layer.draw(shape, m);
        transformColours(layer, ct);
        // The matrix was used up when drawing into the layer, which has this bitmap's size, so the
        // layer is laid down unmoved.
        return draw(layer);
    }
    Canvas canvas(*this);
    paintGraphics(canvas.context(), shape.graphics, m);
}

void Bitmap::applyFilter(const BitmapFilter& filter) {
    if (empty()) return;
    // A filter holds one alternative at a time, so at most one of these two tests succeeds.
    if (auto* blur = std::get_if<BlurFilter>(&filter)) applyBlur(*this, *blur);
    if (auto* shadow = std::get_if<DropShadowFilter>(&filter)) applyDropShadow(*this, *shadow);
}

std::vector<uint8_t> Bitmap::rgbaPremultiplied() const {
    std::vector<uint8_t> out;
    rgbaPremultiplied(out);
    return out;
}

void Bitmap::rgbaPremultiplied(std::vector<uint8_t>& out) const {
    // Resizing the caller's vector lets repeated calls reuse its memory.
    out.resize(pixels_.size() * 4);
    // Word by word (the loop vectorises): on a little-endian machine the bytes R, G, B, A are
    // the word A << 24 | B << 16 | G << 8 | R, so only red and blue trade places.
    static_assert(std::endian::native == std::endian::little);
    uint8_t* o = out.data();
    for (size_t i = 0; i < pixels_.size(); ++i) {
        const uint32_t p = pixels_[i];
        // For example 0x80402010 becomes 0x80102040, which lies in memory as 40 20 10 80.
        const uint32_t word = (p & 0xFF00FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16;
        std::memcpy(o + i * 4, &word, 4);
    }
}

} // namespace kv
