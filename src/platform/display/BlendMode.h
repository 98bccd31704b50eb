#pragma once

namespace kv {

// How a quad meets what is already drawn; all colours are premultiplied.
// Normal: source + destination × (1 − source alpha). Add: source + destination.
// None: the source replaces the destination, for pictures without transparent texels: it draws
// them as Normal does at a fraction of a software rasteriser's cost per pixel. A quad of a node
// below full alpha is blended as Normal, so it still shows what lies under it.
enum class BlendMode { Normal, Add, None };

// The mode of a node under a parent of mode `parent`: Add anywhere above makes a subtree
// additive, and None anywhere above (Add aside) lets its opaque pictures replace what is there.
constexpr BlendMode inherited(BlendMode parent, BlendMode own) {
    if (parent == BlendMode::Add || own == BlendMode::Add) return BlendMode::Add;
    if (parent == BlendMode::None || own == BlendMode::None) return BlendMode::None;
    return BlendMode::Normal;
}

} // namespace kv
