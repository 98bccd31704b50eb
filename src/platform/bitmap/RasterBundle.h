#pragma once

#include "platform/bitmap/Bitmap.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

// Named packed rasters in one block of bytes, the way the build hands its drawn pictures to the
// game. Layout: "KVB1", then per entry the name's length (little-endian 32 bits), the name, the
// packed raster's length and the packed raster (see Raster.h).

// The build draws every picture at each whole number of texels a unit from 1 to this (the art
// scales the game can choose, see render/art/ArtScale.h).
constexpr int kMostTexelsPerUnit = 3;

// The name under which a picture drawn `scale` texels a unit is kept: the picture's own name at
// 1, "NAME@2x" at 2, "NAME@3x" at 3.
std::string scaledName(std::string_view name, int scale);

// Adds one entry; an empty `bundle` is started first.
void addToBundle(std::vector<uint8_t>& bundle, std::string_view name, const Bitmap& bitmap);

// A bundle read in place: it refers to the bytes it was read from, which must outlive it.
class RasterBundle {
public:
    // Reads the entries' places; none (and a log line) when the bytes are cut or not a bundle.
    static std::optional<RasterBundle> read(std::span<const uint8_t> bytes);
    // The bitmap of the entry `name`; none when there is no such entry or it does not unpack.
    std::optional<Bitmap> bitmap(std::string_view name) const;
    // The entries' names, in the bundle's order.
    std::vector<std::string> names() const;

private:
    struct Entry {
        std::string name;
        std::span<const uint8_t> packed;
    };
    std::vector<Entry> entries_;
};

} // namespace kv
