#include "platform/display/GlTestContext.h"

#include <SDL.h>

namespace kv {

namespace {

// Video and the GL library stay loaded for the rest of the process: unloading them at every
// context would unload Mesa's driver too, and whatever it still holds would then show up as
// leaks without names that no suppression can match. Empty when ready, else the reason.
const std::string& startVideo() {
    static const std::string failure = []() -> std::string {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::string("SDL video: ") + SDL_GetError();
        // The profile decides which library is loaded: GL ES, not desktop GL.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        if (SDL_GL_LoadLibrary(nullptr) != 0) return std::string("GL library: ") + SDL_GetError();
        return {};
    }();
    return failure;
}

} // namespace

GlTestContext::GlTestContext(int width, int height) {
    error_ = startVideo();
    if (!error_.empty()) return;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("kelvora-gl", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) {
        error_ = std::string("SDL window: ") + SDL_GetError();
        return;
    }
    window_ = window;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        error_ = std::string("GL context: ") + SDL_GetError();
        return;
    }
    if (SDL_GL_MakeCurrent(window, context) != 0) {
        error_ = std::string("GL make current: ") + SDL_GetError();
        SDL_GL_DeleteContext(context);
        return;
    }
    context_ = context;
}

GlTestContext::~GlTestContext() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
}

} // namespace kv
