/*
 * Ties the display root's lifetime and its frame events to the stage.
 */
#include "platform/stage/Framework.h"

#include "platform/display/Root.h"

namespace kv {

Framework::Framework(Stage& stage, const Settings& settings)
    : root_(std::make_unique<Root>()), settings_(settings) {
    // Fired right here, the signal would reach nobody: listeners can only connect once the
    // constructor has returned.
    if (stage.post) stage.post(lifetime_.guard([this] { rootCreated(); }));
}

// Defined here because deleting root_ needs the complete Root type.
Framework::~Framework() = default;

void Framework::setViewport(int x, int y, int width, int height) {
    settings_.viewportX = x;
    settings_.viewportY = y;
    settings_.viewportWidth = width;
    settings_.viewportHeight = height;
}

void Framework::frame() {
    if (started_) enterFrame();
}

} // namespace kv
