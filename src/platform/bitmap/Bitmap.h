#pragma once

#include "platform/bitmap/ColorTransform.h"
#include "platform/bitmap/Filters.h"
#include "platform/core/Matrix.h"
#include "platform/core/Geometry.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace kv {

class Shape;

enum class Channel { Red, Green, Blue, Alpha };

// An off-screen 32-bit image. Texels are stored premultiplied as native 0xAARRGGBB words, the
// layout Cairo draws into, so vector drawing needs no conversion. The per-texel API
// (getPixel32/setPixel32/fillRect) speaks straight alpha: colours come back as they were set,
// up to the rounding that premultiplication costs at low alpha.
class Bitmap {
public:
    // The largest side Cairo can draw into; bigger requests make an empty bitmap.
    static constexpr int kMaxSide = 32767;

    // An empty bitmap, 0 by 0.
    Bitmap() = default;
    // Every texel set to `argb` (straight 0xAARRGGBB); transparent by default.
    Bitmap(int width, int height, uint32_t argb = 0);

    // The size in texels; empty when either side is 0.
    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    // Straight 0xAARRGGBB; 0 outside the bitmap.
    uint32_t getPixel32(int x, int y) const;
    // Writes are ignored outside the bitmap.
    void setPixel32(int x, int y, uint32_t argb);
    // Replaces (does not blend) every texel of the rectangle, clipped to the bitmap.
    void fillRect(const IntRect& rect, uint32_t argb);
    // Replaces texels at (dx, dy) with the rectangle `from` of `src`; clipped on both sides.
    void copyPixels(const Bitmap& src, const IntRect& from, int dx, int dy);
    // Copies one channel of `src` (rectangle `from`) into one channel of this bitmap at (dx, dy),
    // working on straight values so the other channels keep their colour.
    void copyChannel(const Bitmap& src, const IntRect& from, int dx, int dy, Channel srcChannel,
                     Channel dstChannel);

    // Draws `src` over this bitmap through `m`. Drawing a bitmap onto itself is allowed.
    void draw(const Bitmap& src, const Matrix& m = {}, const ColorTransform& ct = {}, bool smoothing = false);
    // Draws a vector shape over this bitmap through `m` (always anti-aliased).
    void draw(const Shape& shape, const Matrix& m = {}, const ColorTransform& ct = {});
    // Filters the whole bitmap in place; what falls outside it is lost.
    void applyFilter(const BitmapFilter& filter);

    // Premultiplied R, G, B, A bytes, rows top to bottom: what textures are made from.
    std::vector<uint8_t> rgbaPremultiplied() const;
    void rgbaPremultiplied(std::vector<uint8_t>& out) const;

    // Returns false (and logs) when the file cannot be written.
    bool savePng(const std::filesystem::path& path) const;
    // Anything that is not a readable PNG gives no bitmap (and a log line).
    static std::optional<Bitmap> loadPng(const std::filesystem::path& path);
    static std::optional<Bitmap> fromPngBytes(std::span<const uint8_t> bytes);

    // Raw premultiplied words, row after row, for fast per-texel work.
    std::span<uint32_t> premultiplied() { return pixels_; }
    std::span<const uint32_t> premultiplied() const { return pixels_; }

    friend bool operator==(const Bitmap&, const Bitmap&) = default;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> pixels_;
};

// Straight 0xAARRGGBB <-> premultiplied word.
uint32_t premultiply(uint32_t argb);
uint32_t unpremultiply(uint32_t premultiplied);

} // namespace kv
