#pragma once

#include "render/Textures.h"

namespace kv {

// The picture of a texture record; empty while the art has not made it, so that a screen can be
// built (and tested) before or without its pictures.
inline TextureRegion pictureOf(const TextureRecord& record) { return record ? record->texture : TextureRegion(); }

} // namespace kv
