#include "platform/services/DesktopUrlOpener.h"

#include "platform/core/Log.h"

#include <emscripten.h>

namespace kv {

// A new tab, so that the game stays where it is. The game answers a touch in the next frame,
// outside the touch's own handler, where a browser may block a new window: the page then offers
// the link to tap instead (Module.kvOpenUrl in web/index.html).
bool DesktopUrlOpener::launch(const std::string& url) {
    EM_ASM({ Module.kvOpenUrl(UTF8ToString($0)); }, url.c_str());
    log::line("opened URL " + url + " in a new tab");
    return true;
}

} // namespace kv
