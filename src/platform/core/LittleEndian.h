#pragma once

#include <cstdint>

namespace kv {

// 32-bit numbers in the little-endian byte order of our file formats (WAV, the raster bundle),
// whatever the machine's own order.
// Appends `v` as four bytes.
template <class Bytes>
void appendLittleEndian32(Bytes& out, uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<typename Bytes::value_type>((v >> shift) & 0xFF));
}

// The number the four bytes at `p` hold.
inline uint32_t readLittleEndian32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

} // namespace kv
