#include "platform/display/Mipmaps.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace kv {

void halveRgba(const uint8_t* src, int width, int height, std::vector<uint8_t>& out) {
    const int w = std::max(1, width / 2), h = std::max(1, height / 2);
    // A side of 1 cannot halve: its single row (or column) is used twice.
    const size_t dx = width > 1 ? 4 : 0;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    const size_t dy = height > 1 ? rowBytes : 0;
    out.resize(static_cast<size_t>(w) * h * 4);
    uint8_t* o = out.data();
    // A texel's four bytes go into 16-bit lanes of one 64-bit number, so that one addition sums
    // all four channels (four texels reach at most 1020 a lane).
    auto lanes = [](const uint8_t* p) {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return (v & 0x00FF00FFull) | (v & 0xFF00FF00ull) << 24;
    };
    for (int y = 0; y < h; ++y) {
        const uint8_t* top = src + static_cast<size_t>(y) * 2 * dy;
        const uint8_t* bottom = top + dy;
        for (int x = 0; x < w; ++x) {
            const size_t at = static_cast<size_t>(x) * 2 * dx;
            const uint64_t sum = lanes(top + at) + lanes(top + at + dx) + lanes(bottom + at) + lanes(bottom + at + dx);
            const uint64_t mean = (sum + 0x0002000200020002ull) >> 2 & 0x00FF00FF00FF00FFull;
            const auto word = static_cast<uint32_t>((mean & 0x00FF00FFull) | (mean >> 24 & 0xFF00FF00ull));
            std::memcpy(o, &word, 4);
            o += 4;
        }
    }
}

} // namespace kv
