#pragma once

#include "platform/display/Sprite.h"

namespace kv {

// The top of the display tree. Its stage size is the drawing area in pixels; a renderer maps it
// onto its viewport (0 means "the viewport's size").
class Root : public Sprite {
public:
    Root() = default;
    // A root of the given stage size in pixels.
    Root(int stageWidth, int stageHeight) : stageWidth_(stageWidth), stageHeight_(stageHeight) {}

    // Changes the drawing area, as a resize of the window does.
    void setStageSize(int width, int height) {
        stageWidth_ = width;
        stageHeight_ = height;
    }
    // The drawing area in pixels; 0 means the viewport's size.
    int stageWidth() const { return stageWidth_; }
    int stageHeight() const { return stageHeight_; }

private:
    int stageWidth_ = 0;
    int stageHeight_ = 0;
};

} // namespace kv
