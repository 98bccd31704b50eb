#pragma once

#include "platform/core/Lifetime.h"
#include "platform/core/Signal.h"
#include "platform/stage/Stage.h"

#include <memory>

namespace kv {

class Root;

// The GPU display framework on the native stage: it owns the display root, announces the root
// once it exists (from the main-thread queue, as the GPU set-up is asynchronous on devices),
// fires the per-frame event while started, and tells the window driver whether to render.
class Framework {
public:
    // The view port is the part of the stage that the root is drawn into, in stage pixels from
    // its top-left corner.
    struct Settings {
        int viewportX = 0;
        int viewportY = 0;
        int viewportWidth = 0;
        int viewportHeight = 0;
        int antiAliasing = 16;
        bool handleLostContext = true;
        bool showStats = false;
    };

    // Makes the root at once and announces it from the queue; destroyed, the announcement is dropped.
    Framework(Stage& stage, const Settings& settings);
    ~Framework();

    // The display root everything is drawn under.
    Root& root() { return *root_; }
    // The settings it was made with, the viewport as last set.
    const Settings& settings() const { return settings_; }
    // The part of the window drawn into, in pixels from its top-left corner.
    void setViewport(int x, int y, int width, int height);

    // Frames fire enterFrame from now on.
    void start() { started_ = true; }
    // Frames fire nothing from now on.
    void stop() { started_ = false; }
    // Whether frames fire enterFrame.
    bool started() const { return started_; }

    // One displayed frame: the per-frame event, while started.
    void frame();

    // The root exists, and a frame runs while started.
    Signal<> rootCreated;
    Signal<> enterFrame;

private:
    std::unique_ptr<Root> root_;
    Settings settings_;
    bool started_ = false;
    // The announcement posted at construction finds nothing once the framework is gone.
    Lifetime lifetime_;
};

} // namespace kv
