#include "platform/app/Fullscreen.h"

#include "platform/core/Log.h"

#include <SDL.h>

#include <string>

namespace kv {

// Desktop full screen keeps the display's mode: no mode switch, no flicker, and the window's
// own size comes back when it ends.
void setWindowFullscreen(SDL_Window* window, bool on) {
    if (!window || windowFullscreen(window) == on) return;
    if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        log::line(std::string("cannot ") + (on ? "enter" : "leave") + " full screen: " + SDL_GetError());
}

bool windowFullscreen(SDL_Window* window) {
    return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool isFullscreenKey(const SDL_Keysym& key) {
    const bool enter = key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER;
    return key.sym == SDLK_F11 || (enter && (key.mod & KMOD_ALT) != 0);
}

} // namespace kv
