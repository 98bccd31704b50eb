#pragma once

#include "platform/display/BlendMode.h"
#include "platform/display/Color.h"
#include "platform/display/Node.h"
#include "platform/display/Texture.h"

#include <cstdint>
#include <vector>

namespace kv {

// One corner as the GPU takes it: stage pixels, texture coordinates, premultiplied colour.
struct Vertex {
    float x, y, u, v;
    Rgba8 color;
};
static_assert(sizeof(Vertex) == 20);

// Corners in the order top-left, top-right, bottom-left, bottom-right of the source image
// (after mirroring these may lie anywhere on screen). All four share one colour.
struct Quad {
    Vertex v[4];
    // The colour its corners share.
    Rgba8 color() const { return v[0].color; }
};

// Consecutive quads drawn with one texture and one blend mode: one draw call.
struct DrawBatch {
    const Texture* texture;
    BlendMode blend;
    uint32_t first;
    uint32_t count;
};

// A frame's worth of quads. Kept from frame to frame so that its storage is reused.
struct QuadList {
    std::vector<Quad> quads;
    std::vector<DrawBatch> batches;

    // Empties the list and keeps its storage.
    void clear() {
        quads.clear();
        batches.clear();
    }
    // The batch that holds quad `index` (which must exist).
    const DrawBatch& batchOf(size_t index) const;
};

// Walks the tree from `top` (its own transform and alpha included) in drawing order and fills
// `out` (cleared first). Hidden nodes and nodes whose alpha comes to 0 are skipped with their
// subtrees; alphas and transforms multiply down the tree.
void collect(const Node& top, QuadList& out);

} // namespace kv
