#include "platform/display/Image.h"
#include "platform/display/QuadBatch.h"
#include "platform/display/Quads.h"
#include "platform/display/Root.h"

#include <gtest/gtest.h>

#include <memory>

namespace kv {
namespace {

TEST(QuadBatch, CapturesTheImageAsItStoodWhenAdded) {
    auto texture = Texture::ofSize(64, 64);
    Root root;
    auto batch = std::make_shared<QuadBatch>();
    batch->x = 100;
    batch->alpha = 0.5;
    root.addChild(batch);

    Image shared(region(texture, 0, 0, 8, 8));
    shared.x = 10;
    shared.color = 0xFF0000;
    EXPECT_TRUE(batch->addImage(shared));
    shared.x = 50;
    shared.alpha = 0.5;
    shared.color = kWhite;
    EXPECT_TRUE(batch->addImage(shared));
    shared.x = 0; // too late to matter
    EXPECT_EQ(batch->numQuads(), 2);

    QuadList list;
    collect(root, list);
    ASSERT_EQ(list.quads.size(), 2u);
    EXPECT_FLOAT_EQ(list.quads[0].v[0].x, 110);
    EXPECT_FLOAT_EQ(list.quads[1].v[0].x, 150);
    EXPECT_EQ(list.quads[0].color(), (Rgba8{128, 0, 0, 128}));
    EXPECT_EQ(list.quads[1].color(), (Rgba8{64, 64, 64, 64}));
    ASSERT_EQ(list.batches.size(), 1u);
}

TEST(QuadBatch, FirstImageSetsTextureAndBlendUntilReset) {
    auto a = Texture::ofSize(64, 64), b = Texture::ofSize(64, 64);
    QuadBatch batch;
    Image glow(region(a, 0, 0, 8, 8));
    glow.blendMode = BlendMode::Add;
    Image other(region(b, 0, 0, 8, 8));

    EXPECT_TRUE(batch.addImage(glow));
    EXPECT_EQ(batch.blendMode, BlendMode::Add);
    EXPECT_EQ(batch.texture(), a);
    EXPECT_FALSE(batch.addImage(other)); // one batch, one texture
    EXPECT_EQ(batch.numQuads(), 1);

    batch.reset();
    EXPECT_EQ(batch.numQuads(), 0);
    EXPECT_TRUE(batch.addImage(other));
    EXPECT_EQ(batch.texture(), b);
    EXPECT_EQ(batch.blendMode, BlendMode::Normal);
}

TEST(QuadBatch, AddUnderAParentTransformAndAlpha) {
    auto texture = Texture::ofSize(64, 64);
    QuadBatch batch;
    Image img(region(texture, 0, 0, 10, 10));
    img.x = 1;
    img.alpha = 0.5;
    Matrix parent{2, 0, 0, 2, 100, 0}; // scale 2, then move right by 100
    batch.addImage(img, 0.5, parent);
    ASSERT_EQ(batch.numQuads(), 1);
    const BatchQuad& q = batch.run().quads()[0];
    EXPECT_FLOAT_EQ(q.x[0], 102);
    EXPECT_FLOAT_EQ(q.x[3], 122);
    EXPECT_FLOAT_EQ(q.y[3], 20);
    EXPECT_FLOAT_EQ(q.alpha, 0.25f);
}

// Around a hole the image is a band above, a piece on either side and a band below: each corner
// lies where the whole image's transform puts that texel, with that texel's texture coordinates,
// and corners that parts share are the very same numbers, so that their edges meet.
TEST(QuadBatch, AroundAHoleFourPartsCoverTheRestOfTheImage) {
    auto texture = Texture::ofSize(64, 32);
    QuadBatch batch;
    Image img(region(texture, 16, 8, 20, 10));
    img.color = 0x336699;
    const Matrix m{0.8, 0.6, -1.2, 1.6, 30, -7}; // turned, scaled unevenly and moved
    ASSERT_TRUE(batch.addAround(img, m, 0.75, {4, 2, 12, 7}));
    ASSERT_EQ(batch.numQuads(), 4);
    const TexelRect parts[4] = {{0, 0, 20, 2}, {0, 2, 4, 7}, {12, 2, 20, 7}, {0, 7, 20, 10}};
    for (int p = 0; p < 4; ++p) {
        SCOPED_TRACE(p);
        const BatchQuad& q = batch.run().quads()[static_cast<size_t>(p)];
        const TexelRect& r = parts[p];
        for (int i = 0; i < 4; ++i) {
            const Point at = m.apply(i & 1 ? r.x1 : r.x0, i & 2 ? r.y1 : r.y0);
            EXPECT_NEAR(q.x[i], at.x, 1e-4);
            EXPECT_NEAR(q.y[i], at.y, 1e-4);
        }
        EXPECT_FLOAT_EQ(q.u0, (16 + r.x0) / 64);
        EXPECT_FLOAT_EQ(q.v0, (8 + r.y0) / 32);
        EXPECT_FLOAT_EQ(q.u1, (16 + r.x1) / 64);
        EXPECT_FLOAT_EQ(q.v1, (8 + r.y1) / 32);
        EXPECT_EQ(q.tint, 0x336699u);
        EXPECT_FLOAT_EQ(q.alpha, 0.75f);
    }
    const auto& q = batch.run().quads();
    auto same = [](const BatchQuad& a, int i, const BatchQuad& b, int k) { return a.x[i] == b.x[k] && a.y[i] == b.y[k]; };
    EXPECT_TRUE(same(q[0], 2, q[1], 0)); // the top band's lower left is the left piece's upper left
    EXPECT_TRUE(same(q[0], 3, q[2], 1));
    EXPECT_TRUE(same(q[1], 2, q[3], 0));
    EXPECT_TRUE(same(q[2], 3, q[3], 1));
}

TEST(QuadBatch, RefillingKeepsItsStorageAndSkipsInvisibleQuadsWhenDrawn) {
    auto texture = Texture::ofSize(64, 64);
    Root root;
    auto batch = std::make_shared<QuadBatch>();
    root.addChild(batch);
    Image img(region(texture, 0, 0, 4, 4));
    for (int i = 0; i < 500; ++i) batch->addImage(img);
    const BatchQuad* storage = batch->run().quads().data();
    for (int frame = 0; frame < 3; ++frame) {
        batch->reset();
        for (int i = 0; i < 500; ++i) {
            img.alpha = i % 2 ? 0.0 : 1.0;
            batch->addImage(img);
        }
    }
    EXPECT_EQ(batch->run().quads().data(), storage);
    QuadList list;
    collect(root, list);
    EXPECT_EQ(list.quads.size(), 250u);
}

// Quads written before the storage grows are still there after, whole runs of four included.
TEST(QuadBatch, GrowingKeepsTheQuadsAlreadyAdded) {
    auto texture = Texture::ofSize(64, 64);
    QuadBatch batch;
    Image img(region(texture, 0, 0, 4, 4));
    for (int i = 0; i < 300; ++i) {
        img.x = i;
        if (i % 3) batch.addImage(img);
        else batch.addAround(img, img.transformationMatrix(), 1, TexelRect{1, 1, 3, 3});
    }
    ASSERT_EQ(batch.numQuads(), 100 * 4 + 200);
    int at = 0;
    for (int i = 0; i < 300; ++i) {
        const int parts = i % 3 ? 1 : 4;
        for (int p = 0; p < parts; ++p, ++at)
            EXPECT_FLOAT_EQ(batch.run().quads()[static_cast<size_t>(at)].x[0], i + (p == 2 ? 3.0f : 0.0f)) << "quad " << at;
    }
}

// A background of tiles: two textures and a glow layer, so that the cache has several runs.
struct Tiles {
    std::shared_ptr<Texture> a = Texture::ofSize(64, 64), b = Texture::ofSize(64, 64);
    Root root;
    std::shared_ptr<Sprite> layer = std::make_shared<Sprite>();
    std::shared_ptr<Image> first;

    Tiles() {
        root.scaleX = root.scaleY = 0.5;
        layer->x = 7;
        layer->alpha = 0.5;
        root.addChild(layer);
        for (int i = 0; i < 40; ++i) {
            auto tile = std::make_shared<Image>(region(i < 30 ? a : b, 0, 0, 16, 16));
            tile->x = i * 12;
            tile->rotation = i * 0.1;
            tile->color = 0x808080 + static_cast<uint32_t>(i);
            layer->addChild(tile);
            if (!first) first = tile;
        }
        auto glow = std::make_shared<Sprite>();
        glow->blendMode = BlendMode::Add;
        auto batch = std::make_shared<QuadBatch>();
        Image dot(region(b, 0, 0, 4, 4));
        dot.y = 30;
        batch->addImage(dot);
        batch->scaleX = 3;
        glow->addChild(batch);
        layer->addChild(glow);
        auto hidden = std::make_shared<Image>(region(a, 0, 0, 16, 16));
        hidden->visible = false;
        layer->addChild(hidden);
    }
};

void expectSameQuads(const QuadList& want, const QuadList& got) {
    ASSERT_EQ(got.quads.size(), want.quads.size());
    for (size_t i = 0; i < want.quads.size(); ++i) {
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(got.quads[i].v[k].x, want.quads[i].v[k].x, 1e-3) << i;
            EXPECT_NEAR(got.quads[i].v[k].y, want.quads[i].v[k].y, 1e-3) << i;
            EXPECT_FLOAT_EQ(got.quads[i].v[k].u, want.quads[i].v[k].u);
            EXPECT_FLOAT_EQ(got.quads[i].v[k].v, want.quads[i].v[k].v);
        }
        EXPECT_EQ(got.quads[i].color(), want.quads[i].color()) << i;
    }
    ASSERT_EQ(got.batches.size(), want.batches.size());
    for (size_t i = 0; i < want.batches.size(); ++i) {
        EXPECT_EQ(got.batches[i].texture, want.batches[i].texture);
        EXPECT_EQ(got.batches[i].blend, want.batches[i].blend);
        EXPECT_EQ(got.batches[i].count, want.batches[i].count);
    }
}

TEST(Flatten, DrawsTheSameQuadsAsTheLiveTree) {
    Tiles t;
    QuadList live, flat;
    collect(t.root, live);
    ASSERT_EQ(live.quads.size(), 41u);
    ASSERT_EQ(live.batches.size(), 3u); // a ×30, b ×10, b additive ×1

    t.layer->flatten();
    EXPECT_TRUE(t.layer->isFlattened());
    collect(t.root, flat);
    expectSameQuads(live, flat);
    EXPECT_EQ(t.layer->flattenedRuns().size(), 3u);
}

TEST(Flatten, KeepsItsSnapshotUntilFlattenedAgain) {
    Tiles t;
    t.layer->flatten();
    QuadList before, after;
    collect(t.root, before);

    t.first->x += 100;
    collect(t.root, after);
    EXPECT_FLOAT_EQ(after.quads[0].v[0].x, before.quads[0].v[0].x);

    // The container's own placement still applies to the cached quads.
    t.layer->x += 20;
    collect(t.root, after);
    EXPECT_NEAR(after.quads[0].v[0].x, before.quads[0].v[0].x + 10, 1e-3);

    t.layer->flatten();
    collect(t.root, after);
    EXPECT_NEAR(after.quads[0].v[0].x, before.quads[0].v[0].x + 60, 1e-3);

    t.layer->unflatten();
    EXPECT_FALSE(t.layer->isFlattened());
    t.first->x -= 100;
    collect(t.root, after);
    EXPECT_NEAR(after.quads[0].v[0].x, before.quads[0].v[0].x + 10, 1e-3);
}

} // namespace
} // namespace kv
