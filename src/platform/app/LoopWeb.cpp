#include "platform/app/Loop.h"

#include "platform/core/Log.h"

#include <emscripten.h>

#include <exception>
#include <string>
#include <utility>

namespace kv {

namespace {

Loop current;
long long framesDrawn = 0;
double turnsMs = 0; // the time spent in the game's own frames, for the page's figures
std::string lastState; // kept until the next call, for the page to read

void frame() {
    bool more = false;
    const double started = emscripten_get_now();
    try {
        more = current.turn();
    } catch (const std::exception& error) {
        log::line(std::string("the frame failed: ") + error.what());
    }
    turnsMs += emscripten_get_now() - started;
    if (!more) {
        emscripten_cancel_main_loop();
        if (current.save) current.save();
        EM_ASM({ if (Module.kvEnded) Module.kvEnded(); });
        return;
    }
    if (++framesDrawn == 1) EM_ASM({ if (Module.kvFirstFrame) Module.kvFirstFrame(); });
}

} // namespace

void runLoop(Loop loop) {
    current = std::move(loop);
    // The browser's animation frame paces the loop (0: no timer of our own), and no code after
    // this call runs: main's objects stay where they are for the frames to use.
    emscripten_set_main_loop(frame, 0, 1);
}

} // namespace kv

extern "C" {

// A double: JavaScript takes no 64-bit integer from here.
EMSCRIPTEN_KEEPALIVE double kv_frames() { return static_cast<double>(kv::framesDrawn); }

EMSCRIPTEN_KEEPALIVE double kv_turns_ms() { return kv::turnsMs; }

EMSCRIPTEN_KEEPALIVE const char* kv_state() {
    try {
        kv::lastState = kv::current.state ? kv::current.state() : std::string("null");
    } catch (const std::exception& error) {
        kv::log::line(std::string("the state cannot be written: ") + error.what());
        kv::lastState = "null";
    }
    return kv::lastState.c_str();
}

// From the page's visibilitychange and pagehide handlers, while the page can still run code.
EMSCRIPTEN_KEEPALIVE void kv_save() {
    try {
        if (kv::current.save) kv::current.save();
    } catch (const std::exception& error) {
        kv::log::line(std::string("saving failed: ") + error.what());
    }
}

}
