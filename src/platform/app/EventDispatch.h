#pragma once

#include "platform/app/AppListener.h"
#include "platform/app/ErrorGuard.h"

#include <cstdint>

// Declarations of SDL's types only: no SDL header reaches this one.
union SDL_Event;
struct SDL_Window;

namespace kv {

// Turns SDL's events into listener calls: fingers and the left mouse button into one stream
// of touches in drawable pixels, window and application state into activate/deactivate
// without repeats, size changes into onResize. Every listener call runs under the guard.
class EventDispatch {
public:
    // Every listener call runs under `guard`.
    explicit EventDispatch(ErrorGuard& guard) : guard_(guard) {}

    // Starts afresh for a newly opened window: active, no press held.
    void attach(SDL_Window* window);
    // The same window under a new native one (a headless surface of a new size): presses and
    // activity go on.
    void retarget(SDL_Window* window) { window_ = window; }
    // Announces a change of the drawable size since the last one. Events say when the window's
    // size changes, but not every change of the drawable (a move to a denser screen) comes
    // with one, so the loop also asks once a turn.
    void checkSize(AppListener& listener);
    // False when the event asks the application to end (onQuit has been called then).
    bool deliver(const SDL_Event& event, AppListener& listener);
    // False while the application is in the background.
    bool active() const { return active_; }

private:
    void setActive(bool active, AppListener& listener);
    void touch(int64_t id, TouchPhase phase, float x, float y, AppListener& listener);
    void mouse(TouchPhase phase, int windowX, int windowY, AppListener& listener);

    ErrorGuard& guard_;
    SDL_Window* window_ = nullptr;
    bool active_ = true;
    bool mouseDown_ = false;
    float mouseX_ = 0;  // drawable pixels of the last mouse touch, to end it on focus loss
    float mouseY_ = 0;
    int width_ = 0;  // the drawable size last announced
    int height_ = 0;
};

} // namespace kv
