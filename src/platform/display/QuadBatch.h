#pragma once

#include "platform/display/Color.h"
#include "platform/display/Image.h"
#include "platform/display/Node.h"
#include "platform/display/Texture.h"

#include <memory>
#include <span>

namespace kv {

// A rectangle of texels, edges included: from (x0, y0) to (x1, y1).
struct TexelRect {
    float x0, y0, x1, y1;
};

// A transform as a batch applies it to the corners of its quads, in the floats they are kept in.
struct QuadMap {
    float a, b, c, d, tx, ty;
};
inline QuadMap quadMap(const Matrix& m) {
    return {static_cast<float>(m.a), static_cast<float>(m.b), static_cast<float>(m.c),
            static_cast<float>(m.d), static_cast<float>(m.tx), static_cast<float>(m.ty)};
}

// An image's region as its quads take it: its size in units, and how far u and v go per unit
// across and down (for the parts around a hole). Worked out once for an image drawn many times,
// it spares the divisions for each quad.
struct QuadRegion {
    float w, h, du, dv;
};
inline QuadRegion quadRegion(const TextureRegion& r) {
    const float w = static_cast<float>(r.width()), h = static_cast<float>(r.height());
    return {w, h, w > 0 ? (r.u1() - r.u0()) / w : 0, h > 0 ? (r.v1() - r.v0()) / h : 0};
}

// One quad kept by a batch, in the batch's own coordinates: corners in the order top-left,
// top-right, bottom-left, bottom-right of the image it came from.
struct BatchQuad {
    float x[4], y[4];
    float u0, v0, u1, v1;
    uint32_t tint;
    float alpha;
};

// Quads that share one base texture, in drawing order.
class QuadRun {
public:
    // The texture the first quad picked (null while empty), and the quads in drawing order.
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    std::span<const BatchQuad> quads() const { return {quads_.get(), size_}; }
    bool empty() const { return size_ == 0; }

    // Keeps the storage, so refilling to the same size allocates nothing.
    void clear();
    // Room for `quads` quads, so that filling up to that allocates nothing.
    void reserve(size_t quads) {
        if (quads > capacity_) grow(quads);
    }
    // Adds the image's quad mapped by `toRun` (image-local to run coordinates) with the given
    // final alpha. The first quad picks the texture; a quad of another texture is refused
    // (returns false) because the run is drawn with a single texture.
    // Defined here: the game adds thousands of these a frame, each from another file.
    bool add(const Image& image, const Matrix& toRun, float alpha) {
        return add(image, quadMap(toRun), quadRegion(image.texture()), alpha);
    }
    // The same with the transform in floats and the image's region as worked out before.
    bool add(const Image& image, const QuadMap& m, const QuadRegion& region, float alpha) {
        const TextureRegion& r = image.texture();
        if (!accepts(r.texture())) return false;
        const float w = region.w, h = region.h;
        const float x1 = m.a * w + m.tx, y1 = m.b * w + m.ty, x2 = m.c * h + m.tx, y2 = m.d * h + m.ty;
        *room(1) = {{m.tx, x1, x2, x1 + x2 - m.tx}, {m.ty, y1, y2, y1 + y2 - m.ty}, r.u0(), r.v0(), r.u1(), r.v1(), image.color, alpha};
        return true;
    }
    // The image without the rectangle `hole` of its texels (from its region's top-left): four
    // parts around it, a band above, a piece on either side and a band below.
    bool addAround(const Image& image, const Matrix& toRun, float alpha, const TexelRect& hole) {
        return addAround(image, quadMap(toRun), quadRegion(image.texture()), alpha, hole);
    }
    bool addAround(const Image& image, const QuadMap& toRun, const QuadRegion& region, float alpha, const TexelRect& hole);
    // Adds every quad of `other`, mapped by `toRun`, its alphas scaled by `alpha`.
    bool add(const QuadRun& other, const Matrix& toRun, float alpha);

private:
    // `count` more quads at the end, unset, to be written in place: a quad built elsewhere and
    // copied in would be read back whole from the parts just written, which waits for the writes.
    // Kept apart from a vector's resize, which is a call for every quad, and zeroing the room
    // first would cost as much again.
    BatchQuad* room(size_t count) {
        if (size_ + count > capacity_) grow(size_ + count);
        BatchQuad* at = quads_.get() + size_;
        size_ += count;
        return at;
    }
    // Storage for at least `quads` quads, the ones held kept.
    void grow(size_t quads);
    bool accepts(const std::shared_ptr<Texture>& texture) {
        if (!texture) return false;
        if (size_ == 0) texture_ = texture;
        return texture_ == texture;
    }

    std::shared_ptr<Texture> texture_;
    std::unique_ptr<BatchQuad[]> quads_;
    size_t size_ = 0, capacity_ = 0;
};

// Many quads of one texture and one blend mode, drawn in a single call. The game clears and
// refills it every frame from a few shared images that are not in the tree themselves.
class QuadBatch : public Node {
public:
    // An empty batch with no texture yet.
    QuadBatch() : Node(Kind::Batch) {}

    // Removes every quad; the storage stays for the next fill.
    void reset();
    // Adds the image's quad as it stands now: its own transform (taken as relative to the
    // batch), tint and alpha. Later changes to the image do not reach the quad. The first image
    // after a reset sets the batch's texture and blend mode; an image of another texture is
    // refused (false) and logged once per batch.
    bool addImage(const Image& image);
    // The same with the image's transform and alpha placed under `parent` and `parentAlpha`.
    bool addImage(const Image& image, double parentAlpha, const Matrix& parent);
    // The image's texture and tint mapped by `toBatch` alone, at `quadAlpha`: the image's own place,
    // turn, scale, pivot and alpha are left out, for a caller that works out the whole transform.
    bool addQuad(const Image& image, const Matrix& toBatch, double quadAlpha) {
        return addQuad(image, quadMap(toBatch), quadRegion(image.texture()), quadAlpha);
    }
    // The same with the transform in floats and the image's region as worked out before.
    bool addQuad(const Image& image, const QuadMap& toBatch, const QuadRegion& region, double quadAlpha) {
        const bool first = run_.empty();
        return added(run_.add(image, toBatch, region, static_cast<float>(quadAlpha)), image, first);
    }
    // The same as addQuad without the rectangle `hole` of its texels (QuadRun::addAround).
    bool addAround(const Image& image, const Matrix& toBatch, double quadAlpha, const TexelRect& hole) {
        return addAround(image, quadMap(toBatch), quadRegion(image.texture()), quadAlpha, hole);
    }
    bool addAround(const Image& image, const QuadMap& toBatch, const QuadRegion& region, double quadAlpha, const TexelRect& hole);

    // The quads held, their texture and the run they are kept in; reserve makes room for a fill.
    int numQuads() const { return static_cast<int>(run_.quads().size()); }
    const std::shared_ptr<Texture>& texture() const { return run_.texture(); }
    const QuadRun& run() const { return run_; }
    void reserve(int quads) { run_.reserve(static_cast<size_t>(quads)); }

    // The corners of every quad.
    void addBounds(const Matrix& toSpace, BoundsBuilder& out) const override;

private:
    bool added(bool ok, const Image& image, bool first) {
        if (!ok) return refused(image);
        if (first) blendMode = image.blendMode;
        return true;
    }
    bool refused(const Image& image);

    QuadRun run_;
    bool warned_ = false;
};

} // namespace kv
