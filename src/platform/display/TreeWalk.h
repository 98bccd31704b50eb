#pragma once

// The one walk over the display tree, shared by the frame's quad collection and by the
// compilation of flattened containers. A sink receives what the walk meets:
//   image(const Image&, const Matrix& toOut, float alpha, bool add)
//   run(const QuadRun&, const Matrix& toOut, float alpha, bool add)
//   flattened(const Sprite&, const Matrix& toOut, float alpha, bool add)

#include "platform/display/Image.h"
#include "platform/display/QuadBatch.h"
#include "platform/display/Sprite.h"

namespace kv::detail {

template <class Sink>
void walk(const Node& node, const Matrix& parent, float parentAlpha, bool parentAdd, Sink& sink);

template <class Sink>
void walkChildren(const Sprite& sprite, const Matrix& toOut, float alpha, bool add, Sink& sink) {
    for (int i = 0, n = sprite.numChildren(); i < n; ++i)
        walk(*sprite.childAt(i), toOut, alpha, add, sink);
}

template <class Sink>
void walk(const Node& node, const Matrix& parent, float parentAlpha, bool parentAdd, Sink& sink) {
    if (!node.visible) return;
    float alpha = parentAlpha * static_cast<float>(node.alpha);
    if (!(alpha > 0)) return;
    Matrix m = parent * node.transformationMatrix();
    bool add = parentAdd || node.blendMode == BlendMode::Add;
    switch (node.kind()) {
    case Node::Kind::Image:
        sink.image(static_cast<const Image&>(node), m, alpha, add);
        break;
    case Node::Kind::Batch:
        sink.run(static_cast<const QuadBatch&>(node).run(), m, alpha, add);
        break;
    case Node::Kind::Sprite: {
        const auto& sprite = static_cast<const Sprite&>(node);
        if (sprite.isFlattened())
            sink.flattened(sprite, m, alpha, add);
        else
            walkChildren(sprite, m, alpha, add, sink);
        break;
    }
    }
}

} // namespace kv::detail
