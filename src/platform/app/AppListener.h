#pragma once

#include "platform/app/TouchEvent.h"

#include <string_view>

namespace kv {

// What the application shell tells the game. Every call happens on the main thread, one after
// another, between or inside frames; the defaults ignore the event.
class AppListener {
public:
    virtual ~AppListener() = default;
    // Once a turn of the loop, to step and draw a frame.
    virtual void onFrame() {}
    // A finger or the left mouse button went down, moved or up.
    virtual void onTouch(const TouchEvent&) {}
    // Text typed while text input is on, in UTF-8 (may be several characters at once).
    virtual void onText(std::string_view) {}
    // A key press by its key name ("Escape", "Space", "A", "Backspace", ...).
    virtual void onKey(std::string_view) {}
    // Foreground and background: never two of the same in a row.
    virtual void onActivate() {}
    virtual void onDeactivate() {}
    // The drawable area changed; sizes in pixels.
    virtual void onResize(int, int) {}
    // The user or the system asked to close; the loop ends after this.
    virtual void onQuit() {}
};

} // namespace kv
