#include "platform/app/EventDispatch.h"

#include "platform/app/Fullscreen.h"

#include <SDL.h>

namespace kv {

void EventDispatch::attach(SDL_Window* window) {
    window_ = window;
    active_ = true;
    mouseDown_ = false;
    SDL_GL_GetDrawableSize(window_, &width_, &height_);
}

void EventDispatch::setActive(bool active, AppListener& listener) {
    if (active == active_) return;
    active_ = active;
    if (active) {
        guard_.run([&] { listener.onActivate(); });
        return;
    }
    // The button-up of a press held while the window loses focus may never arrive; end the
    // press rather than leave the game with a finger that stays down for ever. The deactivation
    // comes first, so that the game can cancel the press instead of taking this end as a release.
    guard_.run([&] { listener.onDeactivate(); });
    if (mouseDown_) {
        mouseDown_ = false;
        touch(kMouseTouchId, TouchPhase::End, mouseX_, mouseY_, listener);
    }
}

void EventDispatch::touch(int64_t id, TouchPhase phase, float x, float y, AppListener& listener) {
    TouchEvent event{id, phase, x, y};
    guard_.run([&] { listener.onTouch(event); });
}

void EventDispatch::mouse(TouchPhase phase, int windowX, int windowY, AppListener& listener) {
    int windowW = 0, windowH = 0;
    SDL_GetWindowSize(window_, &windowW, &windowH);
    int drawW = 0, drawH = 0;
    SDL_GL_GetDrawableSize(window_, &drawW, &drawH);
    // On high-density screens the drawable has more pixels than the window has units.
    mouseX_ = windowW > 0 ? static_cast<float>(windowX) * static_cast<float>(drawW) / static_cast<float>(windowW)
                          : static_cast<float>(windowX);
    mouseY_ = windowH > 0 ? static_cast<float>(windowY) * static_cast<float>(drawH) / static_cast<float>(windowH)
                          : static_cast<float>(windowY);
    touch(kMouseTouchId, phase, mouseX_, mouseY_, listener);
}

void EventDispatch::checkSize(AppListener& listener) {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    if (w == width_ && h == height_) return;
    width_ = w;
    height_ = h;
    guard_.run([&] { listener.onResize(w, h); });
}

bool EventDispatch::deliver(const SDL_Event& event, AppListener& listener) {
    switch (event.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        guard_.run([&] { listener.onQuit(); });
        return false;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
        setActive(false, listener);
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        setActive(true, listener);
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            setActive(false, listener);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            setActive(true, listener);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            checkSize(listener);
            break;
        default:
            break;
        }
        break;
    // A press that SDL reports both as a touch and as a mouse event must arrive once: the
    // copies SDL makes of the other kind are dropped here even if the hints were ignored.
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || mouseDown_) break;
        mouseDown_ = true;
        mouse(TouchPhase::Begin, event.button.x, event.button.y, listener);
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
        mouse(TouchPhase::Move, event.motion.x, event.motion.y, listener);
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
        mouseDown_ = false;
        mouse(TouchPhase::End, event.button.x, event.button.y, listener);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        TouchPhase phase = event.type == SDL_FINGERDOWN   ? TouchPhase::Begin
                           : event.type == SDL_FINGERUP   ? TouchPhase::End
                                                          : TouchPhase::Move;
        touch(static_cast<int64_t>(event.tfinger.fingerId), phase, event.tfinger.x * static_cast<float>(w),
              event.tfinger.y * static_cast<float>(h), listener);
        break;
    }
    case SDL_TEXTINPUT:
        guard_.run([&] { listener.onText(event.text.text); });
        break;
    case SDL_KEYDOWN:
        // Held keys repeat only for typing (a held Backspace keeps deleting); elsewhere a key
        // is one action per press.
        if (event.key.repeat && !SDL_IsTextInputActive()) break;
        // Full screen is the window's business, not the game's, and works on every screen.
        if (isFullscreenKey(event.key.keysym)) {
            if (!event.key.repeat) setWindowFullscreen(window_, !windowFullscreen(window_));
            break;
        }
        if (const char* name = SDL_GetKeyName(event.key.keysym.sym); name[0] != '\0')
            guard_.run([&] { listener.onKey(name); });
        break;
    default:
        break;
    }
    return true;
}

} // namespace kv
