#pragma once

#include "platform/core/Geometry.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace kv {

// Where the window was and how large, in screen units, and whether it filled the screen. The
// size is the window's own even while it is full-screen, so that leaving full screen restores it.
struct WindowState {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool fullscreen = false;
    bool operator==(const WindowState&) const = default;
};

// The state kept in the store "window" of `dir`; nothing when there is none or it does not hold
// a whole state with numbers in a screen's range (a log line says which).
std::optional<WindowState> loadWindowState(const std::filesystem::path& dir);
// False (with a log line) when the store cannot be written; the last good copy stays.
bool saveWindowState(const std::filesystem::path& dir, const WindowState& state);

// A saved window that is larger than the display it lies on, or lies on none of them (a screen
// that has gone), would open out of reach: it gets nothing back, and the window opens at its
// default size, centred. A window counts as on a display when its centre is.
std::optional<WindowState> fitToDisplays(const WindowState& saved, const std::vector<IntRect>& displays);

} // namespace kv
