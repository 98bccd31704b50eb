#include "platform/app/App.h"

#include <SDL.h>
#include <emscripten.h>

#include <cstring>

namespace kv {

// A phone shows its keyboard only for a focused input element: the page keeps a hidden one
// (web/index.html) whose text comes back through kv_text_input.
void App::startTextInput() {
    SDL_StartTextInput();
    EM_ASM({ if (Module.kvKeyboard) Module.kvKeyboard(true); });
}

void App::stopTextInput() {
    SDL_StopTextInput();
    EM_ASM({ if (Module.kvKeyboard) Module.kvKeyboard(false); });
}

bool App::textInputActive() const { return SDL_IsTextInputActive() == SDL_TRUE; }

} // namespace kv

namespace {

// The length of the longest prefix of `text` (at most `room` bytes) that ends on a character.
size_t wholeCharacters(const char* text, size_t length, size_t room) {
    if (length <= room) return length;
    size_t n = room;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return n;
}

} // namespace

// Text typed into the hidden input, as SDL's own text events: the game's text field takes it as
// it takes a desktop keyboard's, in pieces that fit an event.
extern "C" EMSCRIPTEN_KEEPALIVE void kv_text_input(const char* text) {
    if (SDL_IsTextInputActive() != SDL_TRUE) return;
    constexpr size_t kRoom = sizeof(SDL_TextInputEvent::text) - 1;
    size_t length = std::strlen(text);
    while (length > 0) {
        size_t n = wholeCharacters(text, length, kRoom);
        if (n == 0) return; // not UTF-8
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        std::memcpy(event.text.text, text, n);
        SDL_PushEvent(&event);
        text += n;
        length -= n;
    }
}
