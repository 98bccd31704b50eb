/*
 * Stores a bitmap as a short header followed by its deflated words, and restores it. Both
 * directions work directly on the bitmap's premultiplied words, with no conversion between.
 * Unpacking checks the magic, then the size, then the inflated length, and each refusal logs its
 * reason and returns no bitmap.
 */
#include "platform/bitmap/Raster.h"

#include "platform/core/LittleEndian.h"
#include "platform/core/Log.h"

#include <zlib.h>

#include <bit>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

namespace kv {

namespace {

constexpr char kMagic[4] = {'K', 'V', 'R', '1'};
// Four bytes each for the magic, the width and the height; the deflated data starts right after.
constexpr size_t kHeader = 12;

static_assert(std::endian::native == std::endian::little, "raster words are stored in the machine's own order");

std::optional<Bitmap> refuse(const std::string& why) {
    log::line("raster: " + why);
    return std::nullopt;
}

} // namespace

std::vector<uint8_t> packRaster(const Bitmap& bitmap) {
    const std::span<const uint32_t> words = bitmap.premultiplied();
    const auto size = static_cast<uLong>(words.size_bytes());
    std::vector<uint8_t> out(kMagic, kMagic + 4);
    appendLittleEndian32(out, static_cast<uint32_t>(bitmap.width()));
    appendLittleEndian32(out, static_cast<uint32_t>(bitmap.height()));
    uLongf packed = compressBound(size);
    // Makes room for the worst case. compress2 then overwrites `packed` with the length really
    // used, and the second resize trims the rest.
    out.resize(kHeader + packed);
    const int status = compress2(out.data() + kHeader, &packed, reinterpret_cast<const Bytef*>(words.data()), size,
                                 Z_BEST_COMPRESSION);
    // Deflating into a buffer of compressBound's size cannot run out of room.
    if (status != Z_OK) throw std::runtime_error("raster: zlib refused to deflate (" + std::to_string(status) + ")");
    out.resize(kHeader + packed);
    return out;
}

std::optional<Bitmap> unpackRaster(std::span<const uint8_t> bytes) {
    if (bytes.size() < kHeader || std::memcmp(bytes.data(), kMagic, 4) != 0) return refuse("not a packed raster");
    const uint32_t w = readLittleEndian32(bytes.data() + 4), h = readLittleEndian32(bytes.data() + 8);
    // Checked before the bitmap is made, so a false header cannot ask for a huge allocation, and
    // before the casts to int.
    if (w > Bitmap::kMaxSide || h > Bitmap::kMaxSide) return refuse("a raster of " + std::to_string(w) + "x" +
                                                                    std::to_string(h) + " is too large");
    Bitmap bitmap(static_cast<int>(w), static_cast<int>(h));
    const std::span<uint32_t> words = bitmap.premultiplied();
    // On the way in this is the room available, on the way out the number of bytes written.
    uLongf size = static_cast<uLongf>(words.size_bytes());
    const std::span<const uint8_t> packed = bytes.subspan(kHeader);
    if (packed.size() > std::numeric_limits<uLong>::max()) return refuse("a raster too large to inflate");
    const int status = uncompress(reinterpret_cast<Bytef*>(words.data()), &size, packed.data(),
                                  static_cast<uLong>(packed.size()));
    // Data that inflates cleanly can still be too short: a 2x3 raster needs 24 bytes, so a stream
    // yielding 16 is refused here.
    if (status != Z_OK || size != words.size_bytes()) return refuse("a damaged raster");
    return bitmap;
}

} // namespace kv
