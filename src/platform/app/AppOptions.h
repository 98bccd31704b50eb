#pragma once

#include "platform/app/WindowState.h"

#include <optional>
#include <string>

namespace kv {

struct AppOptions {
    std::string title = "Kelvora";
    int width = 1280;   // window size in screen units (the drawable may have more pixels)
    int height = 720;
    // The place and size the window had last time: they replace the size above when they fit
    // on a display (fitToDisplays); otherwise the window opens at that size, centred.
    std::optional<WindowState> saved;
    // Desktop full screen: the window covers its display at the display's own resolution.
    bool fullscreen = false;
    // No visible window: the offscreen video driver (unless SDL_VIDEODRIVER names another),
    // a hidden window of the given size and no vsync.
    bool headless = false;
    bool vsync = true;
    // Samples per pixel; 0 for none. Dropped on a software GL (see SoftwareGl.h) and when the
    // context refuses it.
    int multisample = 4;
};

} // namespace kv
