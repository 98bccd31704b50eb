#include "platform/core/Environment.h"

#include <cstdlib>

namespace kv {

namespace {
// Only a desktop Linux asks: elsewhere there is always a display.
[[maybe_unused]] bool set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}
} // namespace

bool hasDisplay() {
#if defined(__linux__) && !defined(__ANDROID__)
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
#else
    return true;
#endif
}

} // namespace kv
