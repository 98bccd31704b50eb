#include "platform/display/QuadBatch.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cstring>

namespace kv {

void QuadRun::clear() {
    size_ = 0;
    texture_.reset();
}

// At least doubles, so that a run filled quad by quad is copied a few times only.
void QuadRun::grow(size_t quads) {
    const size_t capacity = std::max(quads, 2 * capacity_);
    std::unique_ptr<BatchQuad[]> storage(new BatchQuad[capacity]);
    std::copy(quads_.get(), quads_.get() + size_, storage.get());
    quads_ = std::move(storage);
    capacity_ = capacity;
}

// The twelve corners the parts share are worked out once; each comes from its own texel
// position, so that the parts meet exactly.
bool QuadRun::addAround(const Image& image, const QuadMap& m, const QuadRegion& region, float alpha, const TexelRect& hole) {
    const TextureRegion& r = image.texture();
    if (!accepts(r.texture())) return false;
    const float a = m.a, b = m.b, c = m.c, d = m.d, tx = m.tx, ty = m.ty;
    const float w = region.w, h = region.h, du = region.du, dv = region.dv;
    // The four edges across and down as one register each, and each row of corners as one: built
    // from scalars in memory, they would be read back whole from halves just written, which
    // waits for the writes to land.
    using Four = float __attribute__((vector_size(16)));
    const Four xs{0, hole.x0, hole.x1, w}, ys{0, hole.y0, hole.y1, h};
    const Four ax = a * xs, bx = b * xs, cy = c * ys, dy = d * ys, us = r.u0() + du * xs, vs = r.v0() + dv * ys;
    Four rowX[4], rowY[4];
    for (int row = 0; row < 4; ++row) {
        rowX[row] = ax + cy[row] + tx;
        rowY[row] = bx + dy[row] + ty;
    }
    // The band above, the pieces left and right of the hole, the band below.
    BatchQuad* out = room(4);
    auto put = [&](Four x, Four y, int x0, int y0, int x1, int y1) {
        BatchQuad& q = *out++;
        std::memcpy(q.x, &x, sizeof q.x);
        std::memcpy(q.y, &y, sizeof q.y);
        q.u0 = us[x0];
        q.v0 = vs[y0];
        q.u1 = us[x1];
        q.v1 = vs[y1];
        q.tint = image.color;
        q.alpha = alpha;
    };
    put(__builtin_shufflevector(rowX[0], rowX[1], 0, 3, 4, 7), __builtin_shufflevector(rowY[0], rowY[1], 0, 3, 4, 7), 0, 0, 3, 1);
    put(__builtin_shufflevector(rowX[1], rowX[2], 0, 1, 4, 5), __builtin_shufflevector(rowY[1], rowY[2], 0, 1, 4, 5), 0, 1, 1, 2);
    put(__builtin_shufflevector(rowX[1], rowX[2], 2, 3, 6, 7), __builtin_shufflevector(rowY[1], rowY[2], 2, 3, 6, 7), 2, 1, 3, 2);
    put(__builtin_shufflevector(rowX[2], rowX[3], 0, 3, 4, 7), __builtin_shufflevector(rowY[2], rowY[3], 0, 3, 4, 7), 0, 2, 3, 3);
    return true;
}

bool QuadRun::add(const QuadRun& other, const Matrix& m, float alpha) {
    if (other.empty()) return true;
    if (!accepts(other.texture())) return false;
    for (BatchQuad q : other.quads()) {
        for (int i = 0; i < 4; ++i) {
            Point p = m.apply(q.x[i], q.y[i]);
            q.x[i] = static_cast<float>(p.x);
            q.y[i] = static_cast<float>(p.y);
        }
        q.alpha *= alpha;
        *room(1) = q;
    }
    return true;
}

void QuadBatch::reset() { run_.clear(); }

// No parent to multiply by: most images go in at the batch's own level.
bool QuadBatch::addImage(const Image& image) { return addQuad(image, image.transformationMatrix(), image.alpha); }

bool QuadBatch::addImage(const Image& image, double parentAlpha, const Matrix& parent) {
    return addQuad(image, parent * image.transformationMatrix(), parentAlpha * image.alpha);
}

bool QuadBatch::addAround(const Image& image, const QuadMap& toBatch, const QuadRegion& region, double quadAlpha, const TexelRect& hole) {
    bool first = run_.empty();
    return added(run_.addAround(image, toBatch, region, static_cast<float>(quadAlpha), hole), image, first);
}

bool QuadBatch::refused(const Image& image) {
    if (!warned_ && image.texture().texture()) {
        warned_ = true;
        log::line("quad batch: skipped an image from another texture than the batch's");
    }
    return false;
}

void QuadBatch::addBounds(const Matrix& toSpace, BoundsBuilder& out) const {
    if (run_.empty()) {
        out.add(toSpace.apply(0, 0));
        return;
    }
    for (const BatchQuad& q : run_.quads())
        for (int i = 0; i < 4; ++i) out.add(toSpace.apply(q.x[i], q.y[i]));
}

} // namespace kv
