/*
 * Checks that a pixel buffer matches its dimensions before handing it to the PNG writer.
 */
#include "driver/Screenshot.h"

#include "platform/bitmap/Png.h"

namespace kv {

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    // A 2 x 2 picture needs exactly 16 bytes.
    if (rgba.size() != static_cast<size_t>(width) * height * 4) return false;
    return savePngRgba(path, width, height, rgba.data());
}

} // namespace kv
