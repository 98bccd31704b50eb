#include "platform/display/QuadBatch.h"

#include "platform/core/Log.h"

namespace kv {

void QuadRun::clear() {
    quads_.clear();
    texture_.reset();
}

// Every corner from its own texel position, so that parts of one image meet exactly.
bool QuadRun::add(const Image& image, const Matrix& m, float alpha, const TexelRect& part) {
    const TextureRegion& r = image.texture();
    if (!accepts(r.texture())) return false;
    float a = static_cast<float>(m.a), b = static_cast<float>(m.b);
    float c = static_cast<float>(m.c), d = static_cast<float>(m.d);
    float tx = static_cast<float>(m.tx), ty = static_cast<float>(m.ty);
    const float xs[2] = {part.x0, part.x1}, ys[2] = {part.y0, part.y1};
    BatchQuad q;
    for (int i = 0; i < 4; ++i) {
        const float x = xs[i & 1], y = ys[i >> 1];
        q.x[i] = a * x + c * y + tx;
        q.y[i] = b * x + d * y + ty;
    }
    const float w = static_cast<float>(r.width()), h = static_cast<float>(r.height());
    const float du = w > 0 ? (r.u1() - r.u0()) / w : 0, dv = h > 0 ? (r.v1() - r.v0()) / h : 0;
    q.u0 = r.u0() + du * part.x0;
    q.v0 = r.v0() + dv * part.y0;
    q.u1 = r.u0() + du * part.x1;
    q.v1 = r.v0() + dv * part.y1;
    q.tint = image.color;
    q.alpha = alpha;
    quads_.push_back(q);
    return true;
}

bool QuadRun::add(const QuadRun& other, const Matrix& m, float alpha) {
    if (other.empty()) return true;
    if (!accepts(other.texture())) return false;
    for (BatchQuad q : other.quads_) {
        for (int i = 0; i < 4; ++i) {
            Point p = m.apply(q.x[i], q.y[i]);
            q.x[i] = static_cast<float>(p.x);
            q.y[i] = static_cast<float>(p.y);
        }
        q.alpha *= alpha;
        quads_.push_back(q);
    }
    return true;
}

void QuadBatch::reset() { run_.clear(); }

// No parent to multiply by: most images go in at the batch's own level.
bool QuadBatch::addImage(const Image& image) { return addQuad(image, image.transformationMatrix(), image.alpha); }

bool QuadBatch::addImage(const Image& image, double parentAlpha, const Matrix& parent) {
    return addQuad(image, parent * image.transformationMatrix(), parentAlpha * image.alpha);
}

bool QuadBatch::addPart(const Image& image, const Matrix& toBatch, double quadAlpha, const TexelRect& part) {
    bool first = run_.empty();
    return added(run_.add(image, toBatch, static_cast<float>(quadAlpha), part), image, first);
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
