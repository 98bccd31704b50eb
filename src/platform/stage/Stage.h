#pragma once

#include "platform/core/Clock.h"
#include "platform/core/Random.h"
#include "platform/core/Signal.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace kv {

class Audio;
class Dialogs;
class UrlOpener;

struct StageTouch {
    int64_t id;
    float x, y; // stage pixels, origin at the top-left corner
};

// The native stage as the game sees it: the stage size, the device's facts and services, and the
// events of the window and the application. The window driver and the headless driver fill it.
struct Stage {
    // The game's clock and random source; the drivers fill in the rest.
    Stage(Clock& clockRef, Random& randomRef) : clock(clockRef), random(randomRef) {}

    Clock& clock;
    Random& random;
    std::filesystem::path dataDir;
    std::string language = "en";   // system language as reported, e.g. "de-DE"
    int stageWidth = 1280;         // pixels
    int stageHeight = 720;
    int screenWidth = 1280;        // the full screen, pixels
    int screenHeight = 720;
    double dpi = 96;
    // The longest side a texture may have in the GL context the game draws with.
    int maxTextureSide = 4096;
    Dialogs* dialogs = nullptr;
    UrlOpener* urls = nullptr;
    Audio* audio = nullptr; // sound output; silent where there is no device

    std::function<void(std::function<void()>)> post; // run on the main thread, later
    std::function<void(bool)> keepAwake;
    // Typing on or off (the on-screen keyboard, where there is one, follows).
    std::function<void(bool)> textInputOn;
    // A setting of this build by its key: hosts, ids and hidden values; "" when not set.
    std::function<std::string(const std::string& key)> setting;

    Signal<const StageTouch&> touchBegin, touchMove, touchEnd;
    Signal<std::string_view> textInput; // typed text, UTF-8
    Signal<std::string_view> keyDown;   // key names such as "Escape"
    Signal<> activate, deactivate, resize;
    Signal<std::exception_ptr> uncaughtError;
};

} // namespace kv
