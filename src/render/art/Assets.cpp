#include "render/art/Assets.h"

#include "platform/core/Log.h"

#include <string>

namespace kv {

std::optional<SvgPicture> embeddedPicture(std::string_view name) {
    const std::string file = std::string(name) + ".svg";
    const std::span<const uint8_t> bytes = embeddedAsset(file);
    if (bytes.empty()) {
        log::line("art: no built-in picture " + file);
        return std::nullopt;
    }
    return SvgPicture::fromBytes(bytes);
}

Bitmap embeddedBitmap(std::string_view name) {
    const std::optional<SvgPicture> picture = embeddedPicture(name);
    return picture ? picture->render() : Bitmap();
}

} // namespace kv
