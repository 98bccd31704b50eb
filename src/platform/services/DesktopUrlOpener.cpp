#include "platform/services/DesktopUrlOpener.h"

#include "platform/core/Log.h"

#include <SDL.h>

namespace kv {

bool DesktopUrlOpener::launch(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        log::line("cannot open URL " + url + ": " + SDL_GetError());
        return false;
    }
    log::line("opened URL " + url);
    return true;
}

} // namespace kv
