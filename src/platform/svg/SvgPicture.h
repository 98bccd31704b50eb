#pragma once

#include "platform/core/Matrix.h"
#include "platform/core/Geometry.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

namespace kv {

class Bitmap;

// A vector picture (SVG) that can be drawn into bitmaps at any transform. Units are CSS pixels
// at 96 dpi: one picture pixel is one bitmap texel at scale 1.
class SvgPicture {
public:
    // A missing or unreadable file, or data that is not SVG, gives no picture (and a log line).
    static std::optional<SvgPicture> load(const std::filesystem::path& path);
    // The same from the document's bytes or text.
    static std::optional<SvgPicture> fromBytes(std::span<const uint8_t> bytes);
    static std::optional<SvgPicture> fromString(std::string_view svg);

    // The document's own size (its width and height, or its view box when it has no size).
    double width() const { return width_; }
    double height() const { return height_; }
    // The box around everything the picture paints, strokes included, in picture pixels.
    Rect bounds() const;
    // The box around every texel the picture paints at one texel a unit, filters' blur included.
    Rect paintedBounds() const;

    // Draws the picture over the bitmap, its pixel (x, y) landing at m(x, y).
    void renderInto(Bitmap& target, const Matrix& m = {}) const;
    // A transparent bitmap of ceil(width * scale) x ceil(height * scale) holding the picture.
    Bitmap render(double scale = 1) const;
    // The picture as a clip: its painted bounds (the whole document when it paints nothing) with
    // a one-texel margin, at `scale` (see ClipPlacement).
    Bitmap renderClip(double scale = 1) const;

private:
    struct Handle;
    static std::optional<SvgPicture> fromHandle(void* rsvgHandle, const std::string& name);

    std::shared_ptr<Handle> handle_;
    double width_ = 0;
    double height_ = 0;
};

} // namespace kv
