// The PNG decoder of the promotion images: any bytes decode to a bitmap or to none.
#include "platform/bitmap/Bitmap.h"
#include "platform/core/Log.h"

#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kv::log::setQuiet(true);
    (void)kv::Bitmap::fromPngBytes(std::span<const uint8_t>(data, size));
    return 0;
}
