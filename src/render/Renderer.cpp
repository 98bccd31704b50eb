/*
 * Binds the renderer to state it holds by reference, which must outlive it.
 */
#include "render/Renderer.h"

namespace kv {

// `links` itself may be a temporary, since its references are copied.
Renderer::Renderer(WorldState& state, DisplayState& display, ImageState& images, World& worldRef,
                   const RendererLinks& links, Random& randomRef)
    : w(state), d(display), img(images), world(worldRef), t(links), random(randomRef) {}

} // namespace kv
