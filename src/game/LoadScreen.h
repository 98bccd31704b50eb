#pragma once

#include "platform/display/Texture.h"

namespace kv {

// The picture shown from the first frame until the game's display is ready.
TextureRegion drawLoadScreen();

} // namespace kv
