#include "render/RectanglePacker.h"

#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace kv {
namespace {

struct Placed {
    int id, x, y;
    friend bool operator==(const Placed&, const Placed&) = default;
};

std::vector<Placed> placed(const RectanglePacker& packer) {
    std::vector<Placed> out;
    for (int k = 0; k < packer.rectangleCount(); ++k) {
        IntegerRectangle r = packer.getRectangle(k);
        EXPECT_EQ(r.id, packer.getRectangleId(k));
        out.push_back({r.id, r.x, r.y});
    }
    return out;
}

// Packs each size on its own, in the order given, so the free areas build up step by step.
std::vector<Placed> packOneByOne(RectanglePacker& packer, const std::vector<std::pair<int, int>>& sizes) {
    for (size_t i = 0; i < sizes.size(); ++i) {
        packer.insertRectangle(sizes[i].first, sizes[i].second, static_cast<int>(i));
        packer.packRectangles();
    }
    return placed(packer);
}

TEST(RectanglePacker, PacksWidestFirstWithPaddingAndDropsWhatDoesNotFit) {
    RectanglePacker packer(100, 100, 8);
    packer.insertRectangle(40, 30, 0);
    packer.insertRectangle(30, 30, 1);
    packer.insertRectangle(20, 50, 2);
    packer.insertRectangle(50, 20, 3);
    EXPECT_EQ(packer.packRectangles(), 3);
    EXPECT_EQ(placed(packer), (std::vector<Placed>{{3, 0, 0}, {0, 0, 28}, {1, 48, 28}}));
    EXPECT_EQ(packer.packedWidth(), 78);
    EXPECT_EQ(packer.packedHeight(), 58);
    EXPECT_EQ(packer.padding(), 8);

    IntegerRectangle into;
    packer.getRectangle(2, into);
    EXPECT_EQ(into.right, 78);
    EXPECT_EQ(into.bottom, 58);
}

TEST(RectanglePacker, PaddingIsNeededOnlyInsideThePackedExtent) {
    // Nothing placed yet: the whole bin lies outside the extent, so an exact fit is allowed.
    RectanglePacker whole(100, 100, 8);
    whole.insertRectangle(100, 100, 7);
    EXPECT_EQ(whole.packRectangles(), 1);
    EXPECT_EQ(placed(whole), (std::vector<Placed>{{7, 0, 0}}));

    // The area right of the first rectangle starts above its bottom edge: it must hold the
    // padding too, so 30 x 85 (38 x 93 padded) no longer fits its 32 texels, though it fits bare.
    RectanglePacker packer(100, 100, 8);
    EXPECT_EQ(packOneByOne(packer, {{60, 10}, {30, 85}}), (std::vector<Placed>{{0, 0, 0}}));
}

TEST(RectanglePacker, TightFitEndsTheSearchBeforeAnAreaFurtherLeft) {
    RectanglePacker packer(100, 100, 0);
    // The last 10 x 30 fills the 50 x 30 gap at (10, 0) exactly in height; the free area at
    // (0, 60) lies further left and would otherwise win.
    EXPECT_EQ(packOneByOne(packer, {{10, 30}, {60, 30}, {40, 60}, {10, 30}}),
              (std::vector<Placed>{{0, 0, 0}, {1, 0, 30}, {2, 60, 0}, {3, 10, 0}}));
}

TEST(RectanglePacker, SkipsTooLargeSizesAndKeepsPacking) {
    RectanglePacker packer(64, 64, 0);
    packer.insertRectangle(65, 10, 0);
    packer.insertRectangle(30, 30, 1);
    packer.insertRectangle(30, 30, 2);
    EXPECT_EQ(packer.packRectangles(), 2);
    EXPECT_EQ(packer.rectangleCount(), 2);
}

TEST(RectanglePacker, ResetEmptiesTheBin) {
    RectanglePacker packer(50, 50, 0);
    packer.insertRectangle(50, 50, 0);
    packer.packRectangles();
    packer.reset(50, 50, 2);
    EXPECT_EQ(packer.rectangleCount(), 0);
    EXPECT_EQ(packer.packedWidth(), 0);
    packer.insertRectangle(50, 50, 1);
    EXPECT_EQ(packer.packRectangles(), 1);
    EXPECT_EQ(packer.padding(), 2);
}

// Many random sizes: every rectangle lies in the bin, and no rectangle reaches into another's
// padding to the right of it and below it.
TEST(RectanglePacker, PlacedRectanglesNeverTouchEachOthersPadding) {
    Random random(7);
    for (int round = 0; round < 20; ++round) {
        const int padding = round % 3 == 0 ? 0 : 8;
        RectanglePacker packer(512, 512, padding);
        for (int i = 0; i < 60; ++i) {
            packer.insertRectangle(1 + static_cast<int>(random.next() * 90), 1 + static_cast<int>(random.next() * 90), i);
        }
        const int count = packer.packRectangles();
        ASSERT_GT(count, 10);
        for (int a = 0; a < count; ++a) {
            const IntegerRectangle p = packer.getRectangle(a);
            ASSERT_GE(p.x, 0);
            ASSERT_GE(p.y, 0);
            ASSERT_LE(p.right, 512);
            ASSERT_LE(p.bottom, 512);
            for (int b = 0; b < count; ++b) {
                if (a == b) continue;
                const IntegerRectangle q = packer.getRectangle(b);
                const bool apart = q.x >= p.right + padding || q.right <= p.x || q.y >= p.bottom + padding ||
                                   q.bottom <= p.y;
                ASSERT_TRUE(apart) << "round " << round << ": " << p.id << " and " << q.id;
            }
        }
    }
}

} // namespace
} // namespace kv
