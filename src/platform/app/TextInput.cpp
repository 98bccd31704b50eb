/*
 * Passes the App's text input calls straight to SDL, which holds the state.
 */
#include "platform/app/App.h"

#include <SDL.h>

namespace kv {

void App::startTextInput() { SDL_StartTextInput(); }
void App::stopTextInput() { SDL_StopTextInput(); }
bool App::textInputActive() const { return SDL_IsTextInputActive() == SDL_TRUE; }

} // namespace kv
