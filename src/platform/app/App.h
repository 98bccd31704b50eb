#pragma once

#include "platform/app/AppListener.h"
#include "platform/app/AppOptions.h"
#include "platform/app/TaskQueue.h"
#include "platform/app/WindowState.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace kv {

// The full screen the window is on.
struct DisplayInfo {
    int width = 0;   // pixels
    int height = 0;
    float dpi = 96;  // dots per inch; 96 when the system does not say (and headless)
    bool dpiKnown = false;
};

struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};

// The application shell: one window with a GL ES 2.0 context, the event loop, the main-thread
// task queue and the facts about the device that the game asks for.
class App {
public:
    // A closed shell: no window until open(); destroyed, it closes what it opened.
    App();
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Creates the window and makes its GL context current. On failure `error` says why and
    // the App stays closed.
    bool open(const AppOptions& options, std::string& error);
    // True between a successful open() and the end.
    bool isOpen() const;

    // One turn of the loop: deliver every pending event, run the posted tasks, call onFrame,
    // show the frame. False once quitting was asked for (then no frame is run); SIGTERM and SIGINT
    // ask for it too, from the first open() on (QuitSignals.h).
    bool step(AppListener& listener);
    // Steps until quit, paced by vsync (or by a 60 Hz timer where vsync is off), and slowly
    // while in the background so that posted tasks and deferred work still get their turn.
    void run(AppListener& listener);
    // Ends the loop after the current step. Safe from any thread.
    void quit();

    // The main thread's queue, run once a turn of the loop.
    TaskQueue& tasks();
    // Every exception thrown by a listener call or a task is handed here; the default logs it.
    void setErrorHandler(std::function<void(std::exception_ptr)> handler);

    // The GL surface's size in pixels (larger than the window's on a dense screen); 0 by 0 with no window.
    PixelSize drawableSize() const;
    // The longest texture side the open context takes (GL_MAX_TEXTURE_SIZE); 0 with no window.
    int maxTextureSide() const;
    // The screen the window is on; a headless run reports the window's own size.
    DisplayInfo display() const;
    // Sets the window's size in screen units; the change reaches the listener as onResize in
    // the next step, as a user's resize would. A headless window gets a new drawing surface of
    // that size (its surface cannot grow), keeping the GL context and everything in it.
    bool resizeWindow(int width, int height, std::string& error);
    // Into desktop full screen and back (F11 and Alt+Enter do the same).
    void setFullscreen(bool on);
    // True while the window covers its screen.
    bool fullscreen() const;
    // The window's place and size to open it with next time.
    WindowState windowState() const;
    // Whether the context waits for the display's refresh, and its samples per pixel (0: none).
    bool vsync() const;
    int multisample() const;
    // GL_VERSION of the context, e.g. "OpenGL ES 3.2 Mesa ...".
    std::string glVersion() const;
    // Keeps the screen from dimming or locking while on.
    void keepAwake(bool on);
    // Two lower-case letters of the user's preferred language, "en" when nothing says otherwise.
    std::string systemLanguage() const;
    // Text input (and the on-screen keyboard where there is one) is off until asked for.
    void startTextInput();
    void stopTextInput();
    // True between startTextInput and stopTextInput.
    bool textInputActive() const;

    struct Impl;

private:
    friend struct AppAccess;
    std::unique_ptr<Impl> impl_;
};

} // namespace kv
