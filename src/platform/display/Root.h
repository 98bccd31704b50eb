#pragma once

#include "platform/display/Sprite.h"

namespace kv {

// The top of the display tree. Its stage size is the drawing area in pixels; a renderer maps it
// onto its viewport (0 means "the viewport's size").
class Root : public Sprite {
public:
    Root() = default;
    Root(int stageWidth, int stageHeight) : stageWidth_(stageWidth), stageHeight_(stageHeight) {}

    void setStageSize(int width, int height) {
        stageWidth_ = width;
        stageHeight_ = height;
    }
    int stageWidth() const { return stageWidth_; }
    int stageHeight() const { return stageHeight_; }

private:
    int stageWidth_ = 0;
    int stageHeight_ = 0;
};

} // namespace kv
