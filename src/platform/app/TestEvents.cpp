/*
 * Builds each event from a zeroed SDL_Event, fills in the fields that set its kind apart and
 * queues it through one helper that stamps the time. Window and mouse events carry the id of the
 * App's window; lifecycle, finger, text, key and quit events leave it at zero. resizeWindow goes
 * another way: it changes the real window and leaves the size events to SDL.
 */
#include "platform/app/TestEvents.h"

#include "platform/app/NativeWindow.h"

#include <SDL.h>


namespace kv::testevents {

namespace {

// SDL gives no window the id 0, so with the window closed the event is still pushed but names no
// window.
Uint32 windowId(const App& app) {
    SDL_Window* window = nativeWindow(app);
    return window ? SDL_GetWindowID(window) : 0;
}

// SDL_PushEvent copies the event, so a caller's local may end right after this.
void push(SDL_Event& event) {
    event.common.timestamp = SDL_GetTicks();
    SDL_PushEvent(&event);
}

} // namespace

void pushWindow(const App& app, Window change) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = windowId(app);
    switch (change) {
    case Window::FocusLost: event.window.event = SDL_WINDOWEVENT_FOCUS_LOST; break;
    case Window::FocusGained: event.window.event = SDL_WINDOWEVENT_FOCUS_GAINED; break;
    case Window::Minimized: event.window.event = SDL_WINDOWEVENT_MINIMIZED; break;
    case Window::Restored: event.window.event = SDL_WINDOWEVENT_RESTORED; break;
    }
    push(event);
}

void pushLifecycle(Lifecycle change) {
    SDL_Event event{};
    switch (change) {
    case Lifecycle::WillEnterBackground: event.type = SDL_APP_WILLENTERBACKGROUND; break;
    case Lifecycle::DidEnterBackground: event.type = SDL_APP_DIDENTERBACKGROUND; break;
    case Lifecycle::DidEnterForeground: event.type = SDL_APP_DIDENTERFOREGROUND; break;
    }
    push(event);
}

void pushMouseButton(const App& app, bool down, int x, int y, bool fromTouch) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = windowId(app);
    // SDL_TOUCH_MOUSEID is SDL's own mark for a mouse event made from a finger.
    event.button.which = fromTouch ? SDL_TOUCH_MOUSEID : 0;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    push(event);
}

void pushMouseMotion(const App& app, int x, int y, bool leftHeld, bool fromTouch) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = windowId(app);
    event.motion.which = fromTouch ? SDL_TOUCH_MOUSEID : 0;
    // A mask of the buttons held, unlike the single button number in a press event.
    event.motion.state = leftHeld ? SDL_BUTTON_LMASK : 0;
    event.motion.x = x;
    event.motion.y = y;
    push(event);
}

void pushFinger(TouchPhase phase, int64_t finger, float x, float y, bool fromMouse) {
    SDL_Event event{};
    event.type = phase == TouchPhase::Begin ? SDL_FINGERDOWN : phase == TouchPhase::End ? SDL_FINGERUP : SDL_FINGERMOTION;
    // For fingers the mark sits in the touch device's id; the finger's own id passes through
    // unchanged.
    event.tfinger.touchId = fromMouse ? SDL_MOUSE_TOUCHID : 1;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    event.tfinger.pressure = phase == TouchPhase::End ? 0.0f : 1.0f;
    push(event);
}

void pushText(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // The event holds its text in a fixed array: longer text is cut to fit, with room kept for the
    // closing zero.
    SDL_strlcpy(event.text.text, utf8, sizeof event.text.text);
    push(event);
}

void pushKey(const char* name, bool repeat) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.repeat = repeat ? 1 : 0;
    // The scancode is looked up from the key code, so both name the same key. The modifiers stay
    // zero: "F11" passes isFullscreenKey, "Return" does not.
    event.key.keysym.sym = SDL_GetKeyFromName(name);
    event.key.keysym.scancode = SDL_GetScancodeFromKey(event.key.keysym.sym);
    push(event);
}

void pushQuit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    push(event);
}

void resizeWindow(const App& app, int width, int height) {
    if (SDL_Window* window = nativeWindow(app)) SDL_SetWindowSize(window, width, height);
}

} // namespace kv::testevents
