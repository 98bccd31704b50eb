/*
 * Keeps several named rasters in one run of bytes. After the magic, each entry is a name length,
 * the name, a packed length and the packed raster. addToBundle appends entries, read walks the
 * lengths to index them without inflating anything, and bitmap inflates one entry when it is asked
 * for.
 */
#include "platform/bitmap/RasterBundle.h"

#include "platform/bitmap/Raster.h"
#include "platform/core/LittleEndian.h"
#include "platform/core/Log.h"

#include <cstring>
#include <string>

namespace kv {

namespace {

constexpr char kMagic[4] = {'K', 'V', 'B', '1'};

// A little-endian 32-bit length at `at`, moving `at` past it; false when the bytes end first.
bool takeLength(std::span<const uint8_t> bytes, size_t& at, size_t& out) {
    if (bytes.size() - at < 4) return false;
    out = readLittleEndian32(bytes.data() + at);
    at += 4;
    // `at` already stands after the length here, so true means that `out` bytes can be taken from
    // it.
    return bytes.size() - at >= out;
}

} // namespace

// Scale 1 keeps the plain name; "icon" at scale 2 becomes "icon@2x".
std::string scaledName(std::string_view name, int scale) {
    std::string out(name);
    if (scale == 1) return out;
    // Appended piece by piece: GCC 12 at -O3 takes a chain of + here for an overlapping copy.
    out += '@';
    out += std::to_string(scale);
    out += 'x';
    return out;
}

void addToBundle(std::vector<uint8_t>& bundle, std::string_view name, const Bitmap& bitmap) {
    // The first entry brings the magic with it, so a bundle starts as an empty vector. Reading
    // back one that got no entries is refused, as it has no magic.
    if (bundle.empty()) bundle.assign(kMagic, kMagic + 4);
    const std::vector<uint8_t> packed = packRaster(bitmap);
    appendLittleEndian32(bundle, static_cast<uint32_t>(name.size()));
    bundle.insert(bundle.end(), name.begin(), name.end());
    appendLittleEndian32(bundle, static_cast<uint32_t>(packed.size()));
    bundle.insert(bundle.end(), packed.begin(), packed.end());
}

std::optional<RasterBundle> RasterBundle::read(std::span<const uint8_t> bytes) {
    if (bytes.size() < 4 || std::memcmp(bytes.data(), kMagic, 4) != 0) {
        log::line("raster bundle: not a bundle");
        return std::nullopt;
    }
    RasterBundle bundle;
    size_t at = 4;
    while (at < bytes.size()) {
        size_t nameLength = 0, packedLength = 0;
        if (!takeLength(bytes, at, nameLength)) break;
        std::string name(reinterpret_cast<const char*>(bytes.data() + at), nameLength);
        at += nameLength;
        if (!takeLength(bytes, at, packedLength)) break;
        // subspan copies no raster data, so the caller's bytes must outlive the bundle. The name
        // is a copy.
        bundle.entries_.push_back(Entry{std::move(name), bytes.subspan(at, packedLength)});
        at += packedLength;
    }
    if (at != bytes.size()) {
        log::line("raster bundle: cut short after " + std::to_string(bundle.entries_.size()) + " entries");
        return std::nullopt;
    }
    return bundle;
}

std::optional<Bitmap> RasterBundle::bitmap(std::string_view name) const {
    // Entries are searched in stored order, so the first of two equal names wins. Each call
    // inflates the raster anew.
    for (const Entry& e : entries_) {
        if (e.name == name) return unpackRaster(e.packed);
    }
    return std::nullopt;
}

// Names come in stored order, with duplicates kept.
std::vector<std::string> RasterBundle::names() const {
    std::vector<std::string> out;
    for (const Entry& e : entries_) out.push_back(e.name);
    return out;
}

} // namespace kv
