#pragma once

// Desktop full screen for the platform layer's own files. Only a declaration of SDL's types:
// this header pulls in no SDL header.

struct SDL_Window;
struct SDL_Keysym;

namespace kv {

// Into desktop full screen or back; a failure is logged and the window stays as it was.
void setWindowFullscreen(SDL_Window* window, bool on);
// True while the window is in full screen.
bool windowFullscreen(SDL_Window* window);
// F11, or Enter with Alt held: the keys that switch full screen on and off.
bool isFullscreenKey(const SDL_Keysym& key);

} // namespace kv
