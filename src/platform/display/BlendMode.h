#pragma once

namespace kv {

// How a quad meets what is already drawn; all colours are premultiplied.
// Normal: source + destination × (1 − source alpha). Add: source + destination.
enum class BlendMode { Normal, Add };

} // namespace kv
