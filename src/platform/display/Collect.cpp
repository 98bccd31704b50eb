/*
 * Flattens a display tree into quads in stage coordinates, grouped into batches of one texture and
 * blend mode. collect() empties the list and hands detail::walk a StageSink, whose methods turn
 * images and quad runs into premultiplied vertices. They append through push(), where batches
 * start and grow, so quads keep the order in which the sink receives them.
 */
#include "platform/display/Quads.h"
#include "platform/display/TreeWalk.h"

#include <algorithm>

namespace kv {

namespace {

Vertex vertex(Point p, float u, float v, Rgba8 color) {
    return {static_cast<float>(p.x), static_cast<float>(p.y), u, v, color};
}

class StageSink {
public:
    explicit StageSink(QuadList& out) : out_(out) {}

    void image(const Image& image, const Matrix& m, float alpha, BlendMode blend) {
        const TextureRegion& r = image.texture();
        if (!r.texture()) return;
        double w = r.width(), h = r.height();
        // The corners of the w × h region under m; p3 follows from the others because an affine
        // map keeps parallelograms. A 4 × 3 region at scale 2 and tx 10 gives (10, 0), (18, 0),
        // (10, 6) and (18, 6).
        Point p0{m.tx, m.ty};
        Point p1{m.a * w + m.tx, m.b * w + m.ty};
        Point p2{m.c * h + m.tx, m.d * h + m.ty};
        Point p3{p1.x + p2.x - p0.x, p1.y + p2.y - p0.y};
        Rgba8 color = premultiplied(image.color, alpha);
        Quad& q = push(r.texture().get(), blend, color);
        q.v[0] = vertex(p0, r.u0(), r.v0(), color);
        q.v[1] = vertex(p1, r.u1(), r.v0(), color);
        q.v[2] = vertex(p2, r.u0(), r.v1(), color);
        q.v[3] = vertex(p3, r.u1(), r.v1(), color);
    }

    void run(const QuadRun& run, const Matrix& m, float alpha, BlendMode blend) {
        if (run.empty() || !run.texture()) return;
        const Texture* texture = run.texture().get();
        makeRoom(run.quads().size());
        for (const BatchQuad& bq : run.quads()) {
            float a = bq.alpha * alpha;
            // A quad without alpha adds nothing in either blend mode.
            if (!(a > 0)) continue;
            Rgba8 color = premultiplied(bq.tint, a);
            Quad& q = push(texture, blend, color);
            const float us[4] = {bq.u0, bq.u1, bq.u0, bq.u1};
            const float vs[4] = {bq.v0, bq.v0, bq.v1, bq.v1};
            for (int i = 0; i < 4; ++i) q.v[i] = vertex(m.apply(bq.x[i], bq.y[i]), us[i], vs[i], color);
        }
    }

    void flattened(const Sprite& sprite, const Matrix& m, float alpha, BlendMode blend) {
        for (const Sprite::FlatRun& fr : sprite.flattenedRuns())
            run(fr.quads, m, alpha, inherited(blend, fr.blend));
    }

private:
    // Room for a whole run at once, doubling as growth by single quads would, so a fresh list
    // grows a few times per frame instead of once every few quads of a long run.
    void makeRoom(size_t more) {
        std::vector<Quad>& quads = out_.quads;
        if (quads.size() + more > quads.capacity()) quads.reserve(std::max(quads.size() + more, 2 * quads.capacity()));
    }

    Quad& push(const Texture* texture, BlendMode blend, Rgba8 color) {
        // Decided before the batch is chosen, so a faded quad leaves the None batch of its opaque
        // neighbours.
        if (blend == BlendMode::None && color.a < 255) blend = BlendMode::Normal;
        auto index = static_cast<uint32_t>(out_.quads.size());
        // Only the last batch can grow, which keeps the drawing order: textures A, A, B, A give
        // batches with first 0, 2, 3 and count 2, 1, 1.
        if (out_.batches.empty() || out_.batches.back().texture != texture ||
            out_.batches.back().blend != blend)
            out_.batches.push_back({texture, blend, index, 0});
        ++out_.batches.back().count;
        // The reference holds only until the next push, which may move the quads.
        return out_.quads.emplace_back();
    }

    QuadList& out_;
};

} // namespace

const DrawBatch& QuadList::batchOf(size_t index) const {
    // Batches ascend by first, so the one before the first that starts past index holds it: with
    // firsts 0, 2, 3, index 2 finds the batch at 2. The index must belong to a quad in the list.
    auto it = std::upper_bound(batches.begin(), batches.end(), index,
                               [](size_t i, const DrawBatch& b) { return i < b.first; });
    return *(it - 1);
}

void collect(const Node& top, QuadList& out) {
    out.clear();
    StageSink sink(out);
    detail::walk(top, Matrix{}, 1.0f, BlendMode::Normal, sink);
}

} // namespace kv
