/*
 * Reads and writes PNG images, leaving the coding to cairo. Loading from a file gathers all its
 * bytes and hands them to fromPngBytes, which checks the header's size first, then lets cairo pull
 * the data through readChunk and repaints the result into a Bitmap. Saving goes the other way,
 * through a surface made from the bitmap, and savePngRgba first builds a bitmap from raw rows.
 * Failures are reported as an empty optional or false.
 */
#include "platform/bitmap/Png.h"

#include "platform/bitmap/Bitmap.h"
#include "platform/bitmap/Canvas.h"
#include "platform/core/Log.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace kv {

namespace {
constexpr std::array<uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Images bigger than this are refused before decoding, so a hostile file cannot make us allocate
// gigabytes (the header alone claims the size).
constexpr uint32_t kMaxDecodedSide = 8192;

// PNG stores numbers with the highest byte first: 00 00 01 00 is 256.
uint32_t bigEndian(const uint8_t* p) { return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3]; }

// The signature and a first IHDR chunk with a sane size.
bool plausiblePng(std::span<const uint8_t> bytes) {
    auto size = pngSize(bytes);
    if (!size) {
        log::line("png: data is not a PNG image with its header");
        return false;
    }
    uint32_t w = size->width, h = size->height;
    // The limit applies to each side by itself, so 8192x8192 is still accepted. It also keeps both
    // values well within int.
    if (w == 0 || h == 0 || w > kMaxDecodedSide || h > kMaxDecodedSide) {
        log::line("png: refusing an image of " + std::to_string(w) + "x" + std::to_string(h));
        return false;
    }
    return true;
}

struct Reader {
    std::span<const uint8_t> bytes;
    size_t at = 0;
};

cairo_status_t readChunk(void* closure, unsigned char* data, unsigned int length) {
    auto* r = static_cast<Reader*>(closure);
    // `at` never passes the end, so the subtraction cannot wrap, while at + length might. A short
    // remainder is an error; no partial chunk is handed over.
    if (r->bytes.size() - r->at < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, r->bytes.data() + r->at, length);
    r->at += length;
    return CAIRO_STATUS_SUCCESS;
}

// Decoded PNGs come in whichever format suits them; painting one into our own ARGB32 texels
// converts any of them (opaque ones included) in one go.
std::optional<Bitmap> toBitmap(cairo_surface_t* surface) {
    // Cairo reports a failed decode through the surface's status, not with a null pointer.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        log::line(std::string("png: cannot decode: ") + cairo_status_to_string(cairo_surface_status(surface)));
        cairo_surface_destroy(surface);
        return std::nullopt;
    }
    Bitmap bitmap(cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface));
    {
        // The inner scope ends the canvas before the source surface is destroyed and the bitmap
        // returned.
        Canvas canvas(bitmap);
        if (cairo_t* cr = canvas.context()) {
            cairo_set_source_surface(cr, surface, 0, 0);
            // SOURCE replaces the texels, alpha included, instead of blending over what is there.
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            cairo_paint(cr);
        }
    }
    cairo_surface_destroy(surface);
    return bitmap;
}

bool write(cairo_surface_t* surface, const std::filesystem::path& path) {
    cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    if (status != CAIRO_STATUS_SUCCESS)
        log::line("png: cannot write " + path.string() + ": " + cairo_status_to_string(status));
    return status == CAIRO_STATUS_SUCCESS;
}
} // namespace

std::optional<PngSize> pngSize(std::span<const uint8_t> bytes) {
    // 24 bytes cover the signature (8), the chunk's length (4) and type (4), then width and height
    // (4 each). Checking the count first keeps the reads below in bounds.
    if (bytes.size() < 24 || !std::equal(kSignature.begin(), kSignature.end(), bytes.begin())) return std::nullopt;
    if (std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return std::nullopt;
    return PngSize{bigEndian(bytes.data() + 16), bigEndian(bytes.data() + 20)};
}

bool Bitmap::savePng(const std::filesystem::path& path) const {
    if (empty()) {
        log::line("png: not writing an empty bitmap to " + path.string());
        return false;
    }
    cairo_surface_t* surface = sourceSurface(*this);
    bool ok = write(surface, path);
    cairo_surface_destroy(surface);
    return ok;
}

std::optional<Bitmap> Bitmap::fromPngBytes(std::span<const uint8_t> bytes) {
    if (!plausiblePng(bytes)) return std::nullopt;
    // The reader can live on the stack because cairo reads the whole stream before the call
    // returns.
    Reader reader{bytes};
    return toBitmap(cairo_image_surface_create_from_png_stream(readChunk, &reader));
}

std::optional<Bitmap> Bitmap::loadPng(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log::line("png: cannot open " + path.string());
        return std::nullopt;
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto bitmap = fromPngBytes(bytes);
    if (!bitmap) log::line("png: " + path.string() + " is not a readable PNG");
    return bitmap;
}

bool savePngRgba(const std::filesystem::path& path, int width, int height, const uint8_t* rgbaStraight) {
    if (width <= 0 || height <= 0 || !rgbaStraight) {
        log::line("png: nothing to write to " + path.string());
        return false;
    }
    Bitmap bitmap(width, height);
    if (bitmap.empty()) return false;
    auto texels = bitmap.premultiplied();
    for (size_t i = 0; i < texels.size(); ++i) {
        const uint8_t* p = rgbaStraight + i * 4;
        // Reorders R, G, B, A bytes into one 0xAARRGGBB word before premultiplying: 10 20 30 FF
        // (hex) becomes 0xFF102030.
        texels[i] = premultiply(uint32_t{p[3]} << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2]);
    }
    return bitmap.savePng(path);
}

} // namespace kv
