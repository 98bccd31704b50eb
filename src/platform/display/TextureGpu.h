#pragma once

// Between textures and the renderer: textures die on any thread, but their GPU objects may only
// be deleted on the thread that owns the context, so dying textures leave their names here.

#include "platform/display/Texture.h"

#include <cstdint>
#include <vector>

namespace kv::gpu {

// A number no GPU context has had before; each context the renderer works with takes one.
uint64_t newGeneration();

// Names of textures that died after being uploaded.
void queueDelete(Texture::GpuSlot slot);
// Moves every queued name into `out` (which is cleared first).
void takeDeleted(std::vector<Texture::GpuSlot>& out);

} // namespace kv::gpu
