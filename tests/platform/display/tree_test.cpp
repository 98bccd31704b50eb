#include "platform/display/Image.h"
#include "platform/display/QuadBatch.h"
#include "platform/display/Root.h"

#include <gtest/gtest.h>

#include <memory>
#include <numbers>

namespace kv {
namespace {

void expectRect(const Rect& r, double x, double y, double w, double h) {
    EXPECT_NEAR(r.x, x, 1e-9);
    EXPECT_NEAR(r.y, y, 1e-9);
    EXPECT_NEAR(r.width, w, 1e-9);
    EXPECT_NEAR(r.height, h, 1e-9);
}

TEST(Tree, ChildrenKeepOrderAndMoveBetweenParents) {
    Root root;
    auto a = std::make_shared<Sprite>(), b = std::make_shared<Sprite>();
    auto c = std::make_shared<Image>(), d = std::make_shared<Image>();
    root.addChild(a);
    root.addChild(b);
    a->addChild(c);
    a->addChildAt(d, 0);
    EXPECT_EQ(a->childAt(0), d.get());
    EXPECT_EQ(a->getChildIndex(c.get()), 1);
    EXPECT_EQ(c->root(), &root);

    b->addChild(c); // taken from a
    EXPECT_EQ(c->parent(), b.get());
    EXPECT_EQ(a->numChildren(), 1);
    EXPECT_EQ(a->getChildIndex(c.get()), -1);

    a->addChildAt(c, 99); // clamped to the end
    EXPECT_EQ(a->childAt(1), c.get());
    a->addChildAt(c, 0); // a child already here only moves
    EXPECT_EQ(a->numChildren(), 2);
    EXPECT_EQ(a->childAt(0), c.get());
    EXPECT_EQ(a->childAt(2), nullptr);
    EXPECT_EQ(a->childAt(-1), nullptr);

    EXPECT_FALSE(b->removeChild(c.get()));
    c->removeFromParent();
    EXPECT_EQ(c->parent(), nullptr);
    EXPECT_EQ(a->numChildren(), 1);
    a->removeChildren();
    EXPECT_EQ(d->parent(), nullptr);
    EXPECT_EQ(a->numChildren(), 0);
}

TEST(Tree, RefusesCyclesAndForgetsAParentThatDies) {
    auto outer = std::make_shared<Sprite>();
    auto inner = std::make_shared<Sprite>();
    outer->addChild(inner);
    inner->addChild(outer); // would make a loop
    EXPECT_EQ(inner->numChildren(), 0);
    EXPECT_EQ(outer->parent(), nullptr);
    inner->addChild(inner);
    EXPECT_EQ(inner->numChildren(), 0);

    outer.reset();
    EXPECT_EQ(inner->parent(), nullptr);
    EXPECT_EQ(inner->root(), inner.get());
}

TEST(Bounds, RotatedAndScaledChildInRootAndOtherSpaces) {
    auto texture = Texture::ofSize(64, 64);
    Root root;
    root.scaleX = root.scaleY = 0.5; // the root's own scale is not part of its space
    auto layer = std::make_shared<Sprite>();
    layer->x = 100;
    layer->y = 50;
    auto img = std::make_shared<Image>(region(texture, 0, 0, 10, 20));
    img->scaleX = img->scaleY = 2;
    img->rotation = std::numbers::pi / 2;
    auto other = std::make_shared<Sprite>();
    other->x = other->y = 10;
    other->scaleX = other->scaleY = 2;
    root.addChild(layer);
    root.addChild(other);
    layer->addChild(img);

    // 20 × 40 after scaling, turned a quarter: x from −40 to 0, y from 0 to 20.
    expectRect(img->bounds(nullptr), 60, 50, 40, 20);
    expectRect(img->bounds(&root), 60, 50, 40, 20);
    expectRect(img->bounds(layer.get()), -40, 0, 40, 20);
    expectRect(img->bounds(img.get()), 0, 0, 10, 20);
    expectRect(img->bounds(other.get()), 25, 20, 20, 10);
    EXPECT_NEAR(img->width(), 40, 1e-9);
    EXPECT_NEAR(img->height(), 20, 1e-9);
}

TEST(Bounds, ContainersUniteAllChildrenVisibleOrNot) {
    auto texture = Texture::ofSize(64, 64);
    Root root;
    auto layer = std::make_shared<Sprite>();
    layer->x = 5;
    root.addChild(layer);
    expectRect(layer->bounds(nullptr), 5, 0, 0, 0); // empty: its origin
    auto a = std::make_shared<Image>(region(texture, 0, 0, 10, 10));
    auto b = std::make_shared<Image>(region(texture, 0, 0, 10, 10));
    b->x = 30;
    b->y = -5;
    b->visible = false;
    b->alpha = 0;
    auto batch = std::make_shared<QuadBatch>();
    batch->y = 40;
    Image quad(region(texture, 0, 0, 4, 4));
    quad.x = -10;
    batch->addImage(quad);
    layer->addChild(a);
    layer->addChild(b);
    layer->addChild(batch);
    expectRect(layer->bounds(nullptr), -5, -5, 50, 49);
    expectRect(batch->bounds(batch.get()), -10, 0, 4, 4);
}

TEST(Bounds, SetWidthAndHeightRescaleKeepingMirrors) {
    auto texture = Texture::ofSize(64, 64);
    Image img(region(texture, 0, 0, 10, 20));
    img.scaleX = -1;
    img.setWidth(30);
    EXPECT_DOUBLE_EQ(img.scaleX, -3);
    EXPECT_DOUBLE_EQ(img.width(), 30);
    img.scaleY = 0;
    img.setHeight(10);
    EXPECT_DOUBLE_EQ(img.scaleY, 0.5);

    Sprite empty;
    empty.setWidth(50); // nothing to size
    EXPECT_DOUBLE_EQ(empty.scaleX, 1);
}

} // namespace
} // namespace kv
