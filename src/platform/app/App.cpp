#include "platform/app/App.h"

#include "platform/app/ErrorGuard.h"
#include "platform/app/EventDispatch.h"
#include "platform/app/Fullscreen.h"
#include "platform/app/Language.h"
#include "platform/app/NativeWindow.h"
#include "platform/app/QuitSignals.h"
#include "platform/core/Log.h"
#include "platform/core/Memory.h"
#include "platform/core/Workers.h"
#include "platform/display/SoftwareGl.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <atomic>
#include <cstdlib>
#include <utility>

namespace kv {

namespace {

constexpr Uint64 kFrameMs = 16;        // pacing where vsync does not hold the loop back
constexpr int kBackgroundWaitMs = 100; // frames still come now and then in the background

// The event that wakes a loop waiting in the background when a task arrives.
Uint32 wakeEventType() {
    static const Uint32 type = SDL_RegisterEvents(1);
    return type;
}

void setGlAttributes(int samples) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
}

std::string glVersionOfCurrent() {
    const GLubyte* version = glGetString(GL_VERSION);
    return version ? reinterpret_cast<const char*>(version) : "unknown GL";
}

std::string glRendererOfCurrent() {
    const GLubyte* renderer = glGetString(GL_RENDERER);
    return renderer ? reinterpret_cast<const char*>(renderer) : "";
}

// SDL video and the GL driver stay loaded from the first window until the process ends. GL
// drivers do not free everything when they are unloaded, and a window that closes unloads
// its driver, so closing and reopening (as tests do) would leak and reload it every time.
bool startVideo(std::string& error) {
    static bool started = false;
    if (started) return true;
    // SDL's own handlers would turn SIGTERM and SIGINT into a quit event that cannot tell which
    // signal came; the game's handlers keep that for the exit status.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return false;
    }
    // The driver is picked for the profile asked for when it loads (on X11 an ES profile may
    // need EGL rather than GLX), so the attributes come first.
    setGlAttributes(0);
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
        error = std::string("cannot load the GL driver: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    started = true;
    return true;
}

std::vector<IntRect> displays() {
    std::vector<IntRect> bounds;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect r{};
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 || SDL_GetDisplayBounds(i, &r) == 0)
            bounds.push_back({r.x, r.y, r.w, r.h});
    }
    return bounds;
}

// The saved window when it fits on one of today's displays.
std::optional<WindowState> restorable(const AppOptions& options) {
    if (!options.saved || options.headless) return std::nullopt;
    std::optional<WindowState> fitted = fitToDisplays(*options.saved, displays());
    if (!fitted) log::line("the saved window does not fit on any display; opening the default window");
    return fitted;
}

} // namespace

struct App::Impl {
    ErrorGuard guard;
    EventDispatch dispatch{guard};
    TaskQueue tasks;
    std::atomic<bool> quitting{false};
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool headless = false;
    bool vsync = false;
    int samples = 0;
    bool dpiFallbackLogged = false;
    std::optional<WindowState> place; // the saved window, when it fits on a display
    WindowState windowed;             // the last place and size while not full-screen

    ~Impl() { close(); }

    bool start(const AppOptions& options, std::string& error);
    bool createWindow(const AppOptions& options, int samples, std::string& error);
    bool newHeadlessSurface(int width, int height, std::string& error);
    void noteWindowed();
    void destroyWindow();
    void close();
};

struct AppAccess {
    static App::Impl& impl(const App& app) { return *app.impl_; }
};

SDL_Window* nativeWindow(const App& app) { return AppAccess::impl(app).window; }

bool App::Impl::createWindow(const AppOptions& options, int wantedSamples, std::string& error) {
    setGlAttributes(wantedSamples);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.headless) flags |= SDL_WINDOW_HIDDEN;
    else if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED, w = options.width, h = options.height;
    if (place) {
        x = place->x;
        y = place->y;
        w = place->width;
        h = place->height;
    }
    window = SDL_CreateWindow(options.title.c_str(), x, y, w, h, flags);
    if (!window) {
        error = std::string("cannot create the window: ") + SDL_GetError();
        return false;
    }
    context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string("cannot create a GL ES 2.0 context: ") + SDL_GetError();
        destroyWindow();
        return false;
    }
    samples = wantedSamples;
    if (wantedSamples > 0 && SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples) != 0) samples = wantedSamples;
    return true;
}

// The offscreen driver draws into a surface of the size the window had when it was made. A
// window of the new size gets a surface of its own; the context moves over to it, with every
// texture and buffer in it, and the old window goes.
bool App::Impl::newHeadlessSurface(int width, int height, std::string& error) {
    SDL_Window* next = SDL_CreateWindow(SDL_GetWindowTitle(window), 0, 0, width, height,
                                        SDL_GetWindowFlags(window) & (SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE |
                                                                      SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN));
    if (!next || SDL_GL_MakeCurrent(next, context) != 0) {
        error = std::string("cannot make a drawing surface of ") + std::to_string(width) + "x" + std::to_string(height) +
                ": " + SDL_GetError();
        if (next) SDL_DestroyWindow(next);
        SDL_GL_MakeCurrent(window, context);
        return false;
    }
    SDL_DestroyWindow(window);
    window = next;
    dispatch.retarget(window);
    return true;
}

// The windowed place and size, kept while not full-screen, so that the state saved at the end
// holds the size the player gave the window rather than the screen's.
void App::Impl::noteWindowed() {
    const Uint32 flags = SDL_GetWindowFlags(window);
    if ((flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED)) != 0) return;
    SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
    SDL_GetWindowSize(window, &windowed.width, &windowed.height);
    // The position read back is the drawing area's, the one a new window is put at is its
    // frame's: without the frame, the window would creep down by a title bar every start.
    int top = 0, left = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, nullptr, nullptr) == 0) {
        windowed.x -= left;
        windowed.y -= top;
    }
}

void App::Impl::destroyWindow() {
    if (context) SDL_GL_DeleteContext(context);
    context = nullptr;
    if (window) SDL_DestroyWindow(window);
    window = nullptr;
}

bool App::Impl::start(const AppOptions& options, std::string& error) {
    if (options.width <= 0 || options.height <= 0) {
        error = "the window size must be positive";
        return false;
    }
    headless = options.headless;
    if (headless) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // One physical press must reach the game once: SDL would otherwise mirror touches as
    // mouse events and mouse clicks as touches.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Before any thread of the driver or the game starts.
    limitAllocatorPools();
    // A software GL starts its threads with its first context.
    capSoftwareGlThreads(usableProcessors());
    if (!startVideo(error)) return false;
    catchQuitSignals();

    place = restorable(options);
    // The first context tells which renderer this is; multisampling is asked for only where the
    // GPU does it (it needs a window of its own), and is a wish: drivers without it still give a
    // working context.
    if (!createWindow(options, 0, error)) return false;
    const int wanted = samplesFor(glRendererOfCurrent(), options.multisample);
    if (wanted > 0) {
        destroyWindow();
        if (!createWindow(options, wanted, error)) {
            log::line("no context with " + std::to_string(wanted) + "x multisampling (" + error + "); trying without");
            if (!createWindow(options, 0, error)) return false;
        }
    }
    vsync = !headless && options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!vsync) SDL_GL_SetSwapInterval(0);

    // SDL starts with text input on; the game turns it on only for its text field.
    SDL_StopTextInput();
    // SDL also keeps the screen awake by default; that is the game's choice (keepAwake).
    SDL_EnableScreenSaver();

    dispatch.attach(window);
    // A window that opens full-screen has its windowed size and place from the start.
    windowed = place.value_or(WindowState{0, 0, options.width, options.height, false});
    noteWindowed();
    quitting = false;
    Uint32 wake = wakeEventType();
    tasks.setWaker([wake] {
        SDL_Event event{};
        event.type = wake;
        SDL_PushEvent(&event);
    });

    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    log::line(std::string("window: ") + SDL_GetCurrentVideoDriver() + ", " + std::to_string(w) + "x" +
              std::to_string(h) + " pixels, " + glVersionOfCurrent() + " on " + glRendererOfCurrent() + ", " +
              std::to_string(samples) + "x multisampling, vsync " + (vsync ? "on" : "off"));
    return true;
}

void App::Impl::close() {
    tasks.setWaker({});
    if (!window) return;
    destroyWindow();
    // SDL outlives the window: what it still queued for this one must not reach the next.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

App::App() : impl_(std::make_unique<Impl>()) {}
App::~App() = default;

bool App::open(const AppOptions& options, std::string& error) {
    if (impl_->window) {
        error = "the window is already open";
        return false;
    }
    if (impl_->start(options, error)) return true;
    impl_->close();
    return false;
}

bool App::isOpen() const { return impl_->window != nullptr; }

bool App::step(AppListener& listener) {
    Impl& app = *impl_;
    if (app.quitting || !app.window) return false;
    if (quitSignal() != 0) {
        app.guard.run([&] { listener.onQuit(); });
        app.quitting = true;
        return false;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (!app.dispatch.deliver(event, listener)) {
            app.quitting = true;
            return false;
        }
    }
    app.dispatch.checkSize(listener);
    app.noteWindowed();
    app.tasks.runPending([&app](std::exception_ptr error) { app.guard.report(error); });
    if (app.quitting) return false;
    app.guard.run([&] { listener.onFrame(); });
    SDL_GL_SwapWindow(app.window);
    // Nothing waits for an off-screen frame to be shown, so a software rasteriser would queue
    // frame after frame (a hundred megabytes of them); waiting here keeps one in flight.
    if (app.headless) glFinish();
    return !app.quitting;
}

void App::run(AppListener& listener) {
    Impl& app = *impl_;
    for (;;) {
        Uint64 started = SDL_GetTicks64();
        if (!step(listener)) return;
        if (!app.dispatch.active()) {
            // Sleep until an event or a task arrives, or the next slow background frame.
            if (app.tasks.empty()) SDL_WaitEventTimeout(nullptr, kBackgroundWaitMs);
        } else if (!app.vsync) {
            Uint64 spent = SDL_GetTicks64() - started;
            if (spent < kFrameMs) SDL_Delay(static_cast<Uint32>(kFrameMs - spent));
        }
    }
}

void App::quit() {
    impl_->quitting = true;
    // Wakes a loop that sleeps in the background so that it notices at once.
    impl_->tasks.post([] {});
}

TaskQueue& App::tasks() { return impl_->tasks; }

void App::setErrorHandler(std::function<void(std::exception_ptr)> handler) { impl_->guard.setHandler(std::move(handler)); }

PixelSize App::drawableSize() const {
    PixelSize size;
    if (impl_->window) SDL_GL_GetDrawableSize(impl_->window, &size.width, &size.height);
    return size;
}

DisplayInfo App::display() const {
    DisplayInfo info;
    // A headless run stands for a device whose whole screen is the window, the same on every
    // machine: the offscreen driver's own display is made up and unrelated to the size asked for.
    if (impl_->headless) {
        PixelSize size = drawableSize();
        info.width = size.width;
        info.height = size.height;
        return info;
    }
    int index = impl_->window ? SDL_GetWindowDisplayIndex(impl_->window) : 0;
    if (index < 0) index = 0;
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(index, &mode) == 0) {
        info.width = mode.w;
        info.height = mode.h;
    } else {
        PixelSize size = drawableSize();
        info.width = size.width;
        info.height = size.height;
    }
    float diagonal = 0, horizontal = 0, vertical = 0;
    if (SDL_GetDisplayDPI(index, &diagonal, &horizontal, &vertical) == 0 && diagonal > 0) {
        info.dpi = diagonal;
        info.dpiKnown = true;
    } else if (!impl_->dpiFallbackLogged) {
        impl_->dpiFallbackLogged = true;
        log::line("the display reports no density; assuming 96 dpi");
    }
    return info;
}

int App::maxTextureSide() const {
    if (!impl_->window) return 0;
    GLint side = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
    return side;
}

bool App::resizeWindow(int width, int height, std::string& error) {
    Impl& app = *impl_;
    if (!app.window) {
        error = "the window is not open";
        return false;
    }
    if (app.headless) return app.newHeadlessSurface(width, height, error);
    SDL_SetWindowSize(app.window, width, height);
    return true;
}

void App::setFullscreen(bool on) { setWindowFullscreen(impl_->window, on); }

bool App::fullscreen() const { return windowFullscreen(impl_->window); }

WindowState App::windowState() const {
    WindowState state = impl_->windowed;
    state.fullscreen = fullscreen();
    return state;
}

bool App::vsync() const { return impl_->vsync; }

int App::multisample() const { return impl_->samples; }

std::string App::glVersion() const { return impl_->context ? glVersionOfCurrent() : ""; }

void App::keepAwake(bool on) {
    if (on)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

std::string App::systemLanguage() const {
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        std::string language = locales[0].language ? locales[0].language : "";
        SDL_free(locales);
        if (!language.empty()) return languageOfLocale(language);
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return languageOfLocale(value);
    }
    return "en";
}

} // namespace kv
