#include "render/art/Assets.h"

#include "platform/bitmap/RasterBundle.h"
#include "platform/core/Log.h"

#include <string>

namespace kv {

Bitmap embeddedBitmap(std::string_view name) {
    static const std::optional<RasterBundle> bundle = RasterBundle::read(embeddedPictureBundle());
    std::optional<Bitmap> bitmap = bundle ? bundle->bitmap(name) : std::nullopt;
    if (!bitmap) {
        log::line("art: no built-in picture " + std::string(name));
        return Bitmap();
    }
    return std::move(*bitmap);
}

} // namespace kv
