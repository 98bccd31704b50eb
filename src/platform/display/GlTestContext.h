#pragma once

#include <string>

namespace kv {

// A hidden window with an OpenGL ES 2 context made current, for tests and tools that draw
// without a screen (with SDL_VIDEODRIVER=offscreen no display server is needed).
class GlTestContext {
public:
    // Makes the window and its context, current; destroyed, it deletes both.
    explicit GlTestContext(int width = 64, int height = 64);
    ~GlTestContext();
    GlTestContext(const GlTestContext&) = delete;
    GlTestContext& operator=(const GlTestContext&) = delete;

    // True when the context was made.
    bool ok() const { return context_ != nullptr; }
    // Why the context could not be made; empty when ok().
    const std::string& error() const { return error_; }

private:
    void* window_ = nullptr;
    void* context_ = nullptr;
    std::string error_;
};

} // namespace kv
