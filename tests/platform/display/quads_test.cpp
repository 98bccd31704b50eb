#include "platform/display/Image.h"
#include "platform/display/QuadBatch.h"
#include "platform/display/Quads.h"
#include "platform/display/Root.h"
#include "platform/display/Sprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace kv {
namespace {

constexpr double kQuarterTurn = std::numbers::pi / 2;

std::shared_ptr<Image> imageOf(const std::shared_ptr<Texture>& texture, int w = 10, int h = 20) {
    return std::make_shared<Image>(region(texture, 20, 10, w, h));
}

void expectCorners(const Quad& q, const Point (&want)[4]) {
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(q.v[i].x, want[i].x, 1e-4) << "corner " << i;
        EXPECT_NEAR(q.v[i].y, want[i].y, 1e-4) << "corner " << i;
    }
}

struct TransformCase {
    const char* name;
    void (*setUp)(Root& root, const std::shared_ptr<Texture>& texture);
    Point corners[4]; // top-left, top-right, bottom-left, bottom-right of the 10 × 20 image
};

const TransformCase kTransforms[] = {
    {"position",
     [](Root& root, const std::shared_ptr<Texture>& t) {
         auto img = imageOf(t);
         img->x = 5;
         img->y = 7;
         root.addChild(img);
     },
     {{5, 7}, {15, 7}, {5, 27}, {15, 27}}},
    {"pivot",
     [](Root& root, const std::shared_ptr<Texture>& t) {
         auto img = imageOf(t);
         img->x = img->y = 100;
         img->pivotX = 5;
         img->pivotY = 10;
         root.addChild(img);
     },
     {{95, 90}, {105, 90}, {95, 110}, {105, 110}}},
    {"quarter turn turns +x toward +y (clockwise on screen)",
     [](Root& root, const std::shared_ptr<Texture>& t) {
         auto img = imageOf(t);
         img->rotation = kQuarterTurn;
         root.addChild(img);
     },
     {{0, 0}, {0, 10}, {-20, 0}, {-20, 10}}},
    {"scale applies around the pivot before rotation",
     [](Root& root, const std::shared_ptr<Texture>& t) {
         auto img = imageOf(t);
         img->pivotX = 5;
         img->pivotY = 10;
         img->scaleX = 2;
         img->rotation = kQuarterTurn;
         img->x = 50;
         img->y = 50;
         root.addChild(img);
     },
     {{60, 40}, {60, 60}, {40, 40}, {40, 60}}},
    {"negative x scale mirrors",
     [](Root& root, const std::shared_ptr<Texture>& t) {
         auto img = imageOf(t);
         img->x = 50;
         img->scaleX = -1;
         root.addChild(img);
     },
     {{50, 0}, {40, 0}, {50, 20}, {40, 20}}},
    {"negative y scale flips",
     [](Root& root, const std::shared_ptr<Texture>& t) {
         auto img = imageOf(t);
         img->y = 50;
         img->scaleY = -0.5;
         root.addChild(img);
     },
     {{0, 50}, {10, 50}, {0, 40}, {10, 40}}},
    {"nested containers and the root's own scale",
     [](Root& root, const std::shared_ptr<Texture>& t) {
         root.scaleX = root.scaleY = 0.5;
         auto outer = std::make_shared<Sprite>();
         outer->x = 200;
         outer->rotation = kQuarterTurn;
         auto inner = std::make_shared<Sprite>();
         inner->x = 20;
         inner->scaleX = inner->scaleY = 2;
         auto img = imageOf(t);
         img->x = 5;
         root.addChild(outer);
         outer->addChild(inner);
         inner->addChild(img);
     },
     // In inner: (5..15, 0..20); ×2 and +20 → (30..50, 0..40); turned → x −40..0, y 30..50;
     // +200 → x 160..200; halved by the root.
     {{100, 15}, {100, 25}, {80, 15}, {80, 25}}},
};

TEST(Collect, TransformsReachTheCorners) {
    auto texture = Texture::ofSize(100, 100);
    for (const TransformCase& c : kTransforms) {
        SCOPED_TRACE(c.name);
        Root root;
        c.setUp(root, texture);
        QuadList list;
        collect(root, list);
        ASSERT_EQ(list.quads.size(), 1u);
        expectCorners(list.quads[0], c.corners);
    }
}

TEST(Collect, TextureCoordinatesStayWithTheirCornersWhenMirrored) {
    auto texture = Texture::ofSize(100, 100);
    Root root;
    auto img = imageOf(texture);
    img->scaleX = -1;
    root.addChild(img);
    QuadList list;
    collect(root, list);
    ASSERT_EQ(list.quads.size(), 1u);
    const Quad& q = list.quads[0];
    const float u[4] = {0.2f, 0.3f, 0.2f, 0.3f}, v[4] = {0.1f, 0.1f, 0.3f, 0.3f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(q.v[i].u, u[i]) << i;
        EXPECT_FLOAT_EQ(q.v[i].v, v[i]) << i;
    }
    EXPECT_GT(q.v[0].x, q.v[1].x); // the left edge of the picture is now on the right
}

TEST(Collect, TintAndAlphaMultiplyDownTheTreeIntoPremultipliedColour) {
    auto texture = Texture::ofSize(100, 100);
    Root root;
    root.alpha = 0.5;
    auto layer = std::make_shared<Sprite>();
    layer->alpha = 0.5;
    auto img = imageOf(texture);
    img->alpha = 0.8;
    img->color = 0xFF8040;
    auto plain = imageOf(texture);
    root.addChild(layer);
    layer->addChild(img);
    root.addChild(plain);

    QuadList list;
    collect(root, list);
    ASSERT_EQ(list.quads.size(), 2u);
    // alpha 0.5 × 0.5 × 0.8 = 0.2
    EXPECT_EQ(list.quads[0].color(), (Rgba8{51, 26, 13, 51}));
    for (const Vertex& v : list.quads[0].v) EXPECT_EQ(v.color, list.quads[0].color());
    EXPECT_EQ(list.quads[1].color(), (Rgba8{128, 128, 128, 128}));

    // The game's root alpha of 0.999 must not dim a white image.
    root.alpha = 0.999;
    collect(root, list);
    EXPECT_EQ(list.quads[1].color(), (Rgba8{255, 255, 255, 255}));
}

TEST(Collect, HiddenAndFullyTransparentSubtreesAreSkipped) {
    auto texture = Texture::ofSize(100, 100);
    Root root;
    auto first = imageOf(texture);
    first->x = 1;
    auto hiddenImage = imageOf(texture);
    hiddenImage->visible = false;
    auto hiddenLayer = std::make_shared<Sprite>();
    hiddenLayer->visible = false;
    hiddenLayer->addChild(imageOf(texture));
    auto clearLayer = std::make_shared<Sprite>();
    clearLayer->alpha = 0;
    clearLayer->addChild(imageOf(texture));
    auto noTexture = std::make_shared<Image>();
    auto last = imageOf(texture);
    last->x = 2;
    for (auto node : std::initializer_list<std::shared_ptr<Node>>{first, hiddenImage, hiddenLayer,
                                                                  clearLayer, noTexture, last})
        root.addChild(node);

    QuadList list;
    collect(root, list);
    ASSERT_EQ(list.quads.size(), 2u);
    EXPECT_FLOAT_EQ(list.quads[0].v[0].x, 1);
    EXPECT_FLOAT_EQ(list.quads[1].v[0].x, 2);
    ASSERT_EQ(list.batches.size(), 1u);

    root.visible = false;
    collect(root, list);
    EXPECT_TRUE(list.quads.empty());
    EXPECT_TRUE(list.batches.empty());
}

TEST(Collect, ConsecutiveQuadsOfOneTextureAndBlendShareADrawBatch) {
    auto a = Texture::ofSize(64, 64), b = Texture::ofSize(64, 64);
    Root root;
    auto add = [&](const std::shared_ptr<Texture>& t, BlendMode blend, Sprite& parent) {
        auto img = imageOf(t);
        img->blendMode = blend;
        parent.addChild(img);
    };
    add(a, BlendMode::Normal, root);
    add(a, BlendMode::Normal, root);
    root.addChild(std::make_shared<QuadBatch>()); // an empty batch draws nothing and splits nothing
    add(a, BlendMode::Normal, root);
    add(a, BlendMode::Add, root);
    add(b, BlendMode::Add, root);
    add(b, BlendMode::Add, root);
    auto glow = std::make_shared<Sprite>();
    glow->blendMode = BlendMode::Add; // makes its children additive
    root.addChild(glow);
    add(b, BlendMode::Normal, *glow);
    add(a, BlendMode::Normal, root);

    QuadList list;
    collect(root, list);
    struct Want {
        const Texture* texture;
        BlendMode blend;
        uint32_t first, count;
    };
    const Want want[] = {{a.get(), BlendMode::Normal, 0, 3},
                         {a.get(), BlendMode::Add, 3, 1},
                         {b.get(), BlendMode::Add, 4, 3},
                         {a.get(), BlendMode::Normal, 7, 1}};
    ASSERT_EQ(list.batches.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list.batches[i].texture, want[i].texture);
        EXPECT_EQ(list.batches[i].blend, want[i].blend);
        EXPECT_EQ(list.batches[i].first, want[i].first);
        EXPECT_EQ(list.batches[i].count, want[i].count);
    }
    EXPECT_EQ(list.batchOf(5).texture, b.get());
    EXPECT_EQ(list.batchOf(7).first, 7u);
}

// Quads that replace what lies under them do so only at full alpha, and an additive parent still
// makes them add.
TEST(Collect, UnblendedQuadsBlendAgainBelowFullAlphaAndUnderAnAdditiveParent) {
    auto texture = Texture::ofSize(64, 64);
    struct Case {
        const char* name;
        BlendMode parent, own;
        double alpha;
        BlendMode want;
    };
    const Case cases[] = {
        {"own", BlendMode::Normal, BlendMode::None, 1, BlendMode::None},
        {"inherited", BlendMode::None, BlendMode::Normal, 1, BlendMode::None},
        {"faded", BlendMode::None, BlendMode::Normal, 0.99, BlendMode::Normal},
        {"additive parent", BlendMode::Add, BlendMode::None, 1, BlendMode::Add},
        {"additive child", BlendMode::None, BlendMode::Add, 1, BlendMode::Add},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Root root;
        auto parent = std::make_shared<Sprite>();
        parent->blendMode = c.parent;
        root.addChild(parent);
        auto img = imageOf(texture);
        img->blendMode = c.own;
        img->alpha = c.alpha;
        parent->addChild(img);
        for (bool flat : {false, true}) {
            if (flat) parent->flatten();
            QuadList list;
            collect(root, list);
            ASSERT_EQ(list.batches.size(), 1u);
            EXPECT_EQ(list.batches[0].blend, c.want) << (flat ? "flattened" : "walked");
        }
    }
}

TEST(Collect, ReusesItsBuffersFromFrameToFrame) {
    auto texture = Texture::ofSize(64, 64);
    Root root;
    for (int i = 0; i < 100; ++i) root.addChild(imageOf(texture));
    QuadList list;
    collect(root, list);
    const Quad* storage = list.quads.data();
    for (int frame = 0; frame < 3; ++frame) collect(root, list);
    EXPECT_EQ(list.quads.data(), storage);
    EXPECT_EQ(list.quads.size(), 100u);
}

} // namespace
} // namespace kv
