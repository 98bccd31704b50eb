/*
 * Loads SVG art through librsvg and draws it into bitmaps with cairo. The loaders all end in
 * fromHandle, which settles the picture's natural size; that size is the viewport for measuring
 * and drawing, so scaling and shifting come only from the matrix given to renderInto. For a clip,
 * bounds gives the ink box, paintedBounds widens it to what filters paint, and renderClip draws
 * that box where placeClip puts it.
 */
#include "platform/svg/SvgPicture.h"

#include "platform/bitmap/Bitmap.h"
#include "platform/bitmap/Canvas.h"
#include "platform/bitmap/ClipPlacement.h"
#include "platform/core/Log.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>

namespace kv {

// Owns one reference to the librsvg handle and gives it back when the last picture sharing this is
// gone.
struct SvgPicture::Handle {
    RsvgHandle* rsvg = nullptr;
    std::optional<Rect> ink; // measured on first use: measuring costs about as much as drawing
    ~Handle() {
        if (rsvg) g_object_unref(rsvg);
    }
};

namespace {
// CSS pixels: what the art is drawn in.
constexpr double kDpi = 96;

// Takes over the error and frees it, so callers must not use it afterwards; null is accepted.
// Trailing white space is cut to keep the log entry on one line.
void logError(const std::string& what, GError* error) {
    std::string detail = error && error->message ? error->message : "";
    while (!detail.empty() && std::isspace(static_cast<unsigned char>(detail.back()))) detail.pop_back();
    log::line("svg: " + what + (detail.empty() ? "" : ": " + detail));
    if (error) g_error_free(error);
}

RsvgRectangle viewport(double width, double height) { return {0, 0, width, height}; }
} // namespace

// Takes over the caller's reference at once, so the early return below releases it too.
std::optional<SvgPicture> SvgPicture::fromHandle(void* rsvgHandle, const std::string& name) {
    auto* rsvg = static_cast<RsvgHandle*>(rsvgHandle);
    SvgPicture picture;
    picture.handle_ = std::make_shared<Handle>();
    picture.handle_->rsvg = rsvg;
    // Set before the size is asked for, because physical units are converted with it: a width of
    // 1in becomes 96 pixels.
    rsvg_handle_set_dpi(rsvg, kDpi);

    gdouble w = 0, h = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(rsvg, &w, &h)) {
        // No absolute size: the view box gives it.
        gboolean hasW = false, hasH = false, hasBox = false;
        RsvgLength lw, lh;
        RsvgRectangle box;
        rsvg_handle_get_intrinsic_dimensions(rsvg, &hasW, &lw, &hasH, &lh, &hasBox, &box);
        if (!hasBox) {
            log::line("svg: " + name + " has neither a size nor a view box");
            return std::nullopt;
        }
        // A view box of "0 0 200 100" gives a picture of 200 by 100.
        w = box.width;
        h = box.height;
    }
    picture.width_ = w;
    picture.height_ = h;
    return picture;
}

Rect SvgPicture::bounds() const {
    if (!handle_) return {};
    if (!handle_->ink) {
        RsvgRectangle vp = viewport(width_, height_), ink{}, logical{};
        GError* error = nullptr;
        if (rsvg_handle_get_geometry_for_layer(handle_->rsvg, nullptr, &vp, &ink, &logical, &error)) {
            handle_->ink = Rect{ink.x, ink.y, ink.width, ink.height};
        } else {
            logError("cannot measure a picture", error);
            // The whole picture area is kept as the answer, so a failed measurement is neither
            // repeated nor logged again.
            handle_->ink = Rect{0, 0, width_, height_};
        }
    }
    return *handle_->ink;
}

std::optional<SvgPicture> SvgPicture::load(const std::filesystem::path& path) {
    GError* error = nullptr;
    RsvgHandle* rsvg = rsvg_handle_new_from_file(path.c_str(), &error);
    if (!rsvg) {
        logError("cannot load " + path.string(), error);
        return std::nullopt;
    }
    return fromHandle(rsvg, path.string());
}

std::optional<SvgPicture> SvgPicture::fromBytes(std::span<const uint8_t> bytes) {
    GError* error = nullptr;
    RsvgHandle* rsvg = rsvg_handle_new_from_data(bytes.data(), bytes.size(), &error);
    if (!rsvg) {
        logError("cannot read picture data", error);
        return std::nullopt;
    }
    return fromHandle(rsvg, "picture data");
}

std::optional<SvgPicture> SvgPicture::fromString(std::string_view svg) {
    return fromBytes({reinterpret_cast<const uint8_t*>(svg.data()), svg.size()});
}

void SvgPicture::renderInto(Bitmap& target, const Matrix& m) const {
    Canvas canvas(target);
    cairo_t* cr = canvas.context();
    if (!cr || !handle_) return;
    setMatrix(cr, m);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) return; // a flattening transform draws nothing
    RsvgRectangle vp = viewport(width_, height_);
    GError* error = nullptr;
    if (!rsvg_handle_render_document(handle_->rsvg, cr, &vp, &error)) logError("cannot render picture", error);
}

Bitmap SvgPicture::render(double scale) const {
    // Rounded up so that a partly covered last column or row is kept: a width of 10.2 at scale 2
    // is 20.4, which takes 21 pixels.
    Bitmap bitmap(static_cast<int>(std::ceil(width_ * scale)), static_cast<int>(std::ceil(height_ * scale)));
    renderInto(bitmap, Matrix::scaling(scale, scale));
    return bitmap;
}

// The ink box leaves out what filters paint: a blur or glow reaches past it. So the picture is
// drawn once with room on every side, and the box of its non-clear texels is what it paints.
Rect SvgPicture::paintedBounds() const {
    const Rect ink = bounds();
    if (ink.width <= 0 || ink.height <= 0) return ink;
    // Ink of 100 by 40 gets 100 / 2 + 16 = 66 on every side, so the probe is 232 by 172.
    const double room = std::ceil(std::max(ink.width, ink.height) / 2 + 16);
    Bitmap probe(static_cast<int>(std::ceil(ink.width + 2 * room)), static_cast<int>(std::ceil(ink.height + 2 * room)));
    if (probe.empty()) return ink;
    // Whole-number shifts keep the texel grid in line with the picture's units. With room 66 and
    // ink starting at -3.5, dx is 66 + 4 = 70, and the ink starts at 66.5 in the probe.
    const double dx = room - std::floor(ink.x), dy = room - std::floor(ink.y);
    renderInto(probe, Matrix::translation(dx, dy));
    int x0 = probe.width(), y0 = probe.height(), x1 = -1, y1 = -1;
    std::span<const uint32_t> texels = probe.premultiplied();
    for (int y = 0; y < probe.height(); ++y) {
        for (int x = 0; x < probe.width(); ++x) {
            // The top byte is alpha; even the faintest edge of a glow counts as painted.
            if ((texels[static_cast<size_t>(y) * probe.width() + x] >> 24) == 0) continue;
            x0 = std::min(x0, x), x1 = std::max(x1, x);
            y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) return ink;
    // x1 and y1 are the last painted texels, hence the + 1. With dx 70, columns 60 to 171 give x =
    // -10 and width 112.
    return Rect{x0 - dx, y0 - dy, static_cast<double>(x1 + 1 - x0), static_cast<double>(y1 + 1 - y0)};
}

Bitmap SvgPicture::renderClip(double scale) const {
    Rect box = paintedBounds();
    // A picture with no ink has no box to place, so its whole area is used.
    if (box.width <= 0 || box.height <= 0) box = Rect{0, 0, width_, height_};
    const ClipPlacement p = placeClip(box, scale);
    Bitmap bitmap(p.width, p.height);
    renderInto(bitmap, p.m);
    return bitmap;
}

} // namespace kv
