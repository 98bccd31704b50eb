#pragma once

// The one walk over the display tree, shared by the frame's quad collection and by the
// compilation of flattened containers. A sink receives what the walk meets:
//   image(const Image&, const Matrix& toOut, float alpha, BlendMode blend)
//   run(const QuadRun&, const Matrix& toOut, float alpha, BlendMode blend)
//   flattened(const Sprite&, const Matrix& toOut, float alpha, BlendMode blend)

#include "platform/display/Image.h"
#include "platform/display/QuadBatch.h"
#include "platform/display/Sprite.h"

namespace kv::detail {

template <class Sink>
// Hands `node` and its subtree to `sink`, under the parent's transform, alpha and blend mode.
void walk(const Node& node, const Matrix& parent, float parentAlpha, BlendMode parentBlend, Sink& sink);

template <class Sink>
// Walks the children of `sprite` in drawing order.
void walkChildren(const Sprite& sprite, const Matrix& toOut, float alpha, BlendMode blend, Sink& sink) {
    for (int i = 0, n = sprite.numChildren(); i < n; ++i)
        walk(*sprite.childAt(i), toOut, alpha, blend, sink);
}

// A hidden node, or one whose alpha comes to 0, ends the walk for its subtree.
template <class Sink>
void walk(const Node& node, const Matrix& parent, float parentAlpha, BlendMode parentBlend, Sink& sink) {
    if (!node.visible) return;
    float alpha = parentAlpha * static_cast<float>(node.alpha);
    if (!(alpha > 0)) return;
    Matrix m = parent * node.transformationMatrix();
    BlendMode blend = inherited(parentBlend, node.blendMode);
    switch (node.kind()) {
    case Node::Kind::Image:
        sink.image(static_cast<const Image&>(node), m, alpha, blend);
        break;
    case Node::Kind::Batch:
        sink.run(static_cast<const QuadBatch&>(node).run(), m, alpha, blend);
        break;
    case Node::Kind::Sprite: {
        const auto& sprite = static_cast<const Sprite&>(node);
        if (sprite.isFlattened())
            sink.flattened(sprite, m, alpha, blend);
        else
            walkChildren(sprite, m, alpha, blend, sink);
        break;
    }
    }
}

} // namespace kv::detail
