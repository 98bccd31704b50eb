/*
 * Hands out built-in pictures by name and scale from a bundle read on the first call; a failed
 * read is kept too, so later calls give empty bitmaps.
 */
#include "render/art/Assets.h"

#include "platform/bitmap/RasterBundle.h"
#include "platform/core/Log.h"

#include <string>

namespace kv {

Bitmap embeddedBitmap(std::string_view name, int scale) {
    static const std::optional<RasterBundle> bundle = RasterBundle::read(embeddedPictureBundle());
    const std::string entry = scaledName(name, scale);
    std::optional<Bitmap> bitmap = bundle ? bundle->bitmap(entry) : std::nullopt;
    if (!bitmap) {
        log::line("art: no built-in picture " + entry);
        return Bitmap();
    }
    return std::move(*bitmap);
}

} // namespace kv
