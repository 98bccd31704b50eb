#pragma once

#include "platform/display/Texture.h"

namespace kv {

// The picture shown from the first frame until the game's display is ready: 640 x 360 units,
// drawn with as many texels a unit as a stage of w x h pixels shows it at (at most four).
TextureRegion drawLoadScreen(int stageWidth = 640, int stageHeight = 360);

} // namespace kv
