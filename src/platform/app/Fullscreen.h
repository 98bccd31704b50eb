#pragma once

// Desktop full screen for the platform layer's own files. Only a declaration of SDL's types:
// this header pulls in no SDL header.

struct SDL_Window;
struct SDL_Keysym;

namespace kv {

void setWindowFullscreen(SDL_Window* window, bool on);
bool windowFullscreen(SDL_Window* window);
// F11, or Enter with Alt held: the keys that switch full screen on and off.
bool isFullscreenKey(const SDL_Keysym& key);

} // namespace kv
