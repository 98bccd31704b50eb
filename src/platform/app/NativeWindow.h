#pragma once

// For the platform layer's own .cpp files that need the window itself (message boxes, test
// events). Only a declaration of SDL's type: this header pulls in no SDL header.

#include "platform/app/App.h"


struct SDL_Window;

namespace kv {

// The App's window; null while it is not open.
SDL_Window* nativeWindow(const App& app);

} // namespace kv
