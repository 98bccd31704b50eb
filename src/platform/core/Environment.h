#pragma once

namespace kv {

// True when a window can be shown: an X11 or Wayland display is set, or a video driver was chosen
// explicitly. Without one, SDL would quietly fall back to an invisible offscreen window.
bool hasDisplay();

} // namespace kv
