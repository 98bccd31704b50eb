#include "platform/bitmap/Bitmap.h"
#include "platform/bitmap/Graphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace kv {
namespace {

uint32_t alphaOf(uint32_t argb) { return argb >> 24; }

double totalAlpha(const Bitmap& b) {
    double sum = 0;
    for (uint32_t p : b.premultiplied()) sum += p >> 24;
    return sum;
}

Bitmap disc(int size, double radius, uint32_t rgb = 0xFFFFFF) {
    Shape s;
    s.graphics.beginFill(rgb);
    s.graphics.drawCircle(size / 2.0, size / 2.0, radius);
    Bitmap b(size, size);
    b.draw(s);
    return b;
}

// The soft black halo the art puts around its pieces.
DropShadowFilter halo(double blur) { return {0, 90, 0x000000, 1, blur, blur, 1, 3}; }

TEST(Filters, GlowSpreadsOutsideAndKeepsTheShapeOpaque) {
    Bitmap b = disc(60, 15);
    ASSERT_EQ(b.getPixel32(30, 30 - 18), 0u);
    b.applyFilter(halo(12));
    EXPECT_EQ(b.getPixel32(30, 30), 0xFFFFFFFFu);
    EXPECT_EQ(b.getPixel32(30, 17), 0xFFFFFFFFu); // just inside the rim: drawn over the halo
    uint32_t outside = b.getPixel32(30, 30 - 18);
    EXPECT_GT(alphaOf(outside), 40u);
    EXPECT_EQ(outside & 0xFFFFFF, 0u); // black
    EXPECT_LT(alphaOf(b.getPixel32(1, 1)), 3u);
}

// One opaque column in the middle of a row, blurred across only.
std::vector<int> columnProfile(int quality) {
    Bitmap b(41, 3);
    b.fillRect({20, 0, 1, 3}, 0xFFFFFFFF);
    b.applyFilter(BlurFilter{8, 0, quality});
    std::vector<int> a;
    for (int x = 0; x < 41; ++x) a.push_back(static_cast<int>(alphaOf(b.getPixel32(x, 1))));
    return a;
}

TEST(Filters, HigherQualityIsSmootherAndCloseToGaussian) {
    auto roughness = [](const std::vector<int>& a) {
        int worst = 0;
        for (size_t i = 1; i < a.size(); ++i) worst = std::max(worst, std::abs(a[i] - a[i - 1]));
        return worst;
    };
    std::vector<int> box = columnProfile(1), smooth = columnProfile(3);
    EXPECT_EQ(box[20], 32); // one eighth of the column in each of the eight texels it covers
    EXPECT_EQ(box[16], 16); // the half-weight end tap of a box 8 wide
    EXPECT_EQ(box[15], 0);
    EXPECT_LT(roughness(smooth) * 2, roughness(box));
    // Three boxes of width 8 have the variance of a Gaussian with sigma^2 = 3 * (8^2 - 1) / 12.
    double sigma = std::sqrt(3 * 63 / 12.0);
    for (int x = 0; x < 41; ++x) {
        double g = 255 / (sigma * std::sqrt(2 * M_PI)) * std::exp(-(x - 20) * (x - 20) / (2 * sigma * sigma));
        EXPECT_NEAR(smooth[x], g, 4) << x;
    }
    for (const auto& profile : {box, smooth}) {
        int sum = 0;
        for (int a : profile) sum += a;
        EXPECT_NEAR(sum, 255, 6); // nothing lost, nothing gained
    }
}

TEST(Filters, BlurLeavesUniformColourAloneWithoutDarkeningEdges) {
    Bitmap b(30, 30, 0x80336699);
    Bitmap before = b;
    b.applyFilter(BlurFilter{6, 6, 3});
    // Three passes of a 6-wide box reach 9 texels; farther in, nothing may change.
    for (int y = 9; y < 21; ++y)
        for (int x = 9; x < 21; ++x) ASSERT_EQ(b.premultiplied()[y * 30 + x], before.premultiplied()[y * 30 + x]);
    // Towards the edge only the alpha falls (transparency beyond it); the colour stays.
    uint32_t corner = b.getPixel32(0, 0);
    EXPECT_LT(alphaOf(corner), 0x80u);
    EXPECT_NEAR(static_cast<int>((corner >> 16) & 0xFF), 0x33, 8);
    EXPECT_NEAR(static_cast<int>((corner >> 8) & 0xFF), 0x66, 8);
    EXPECT_NEAR(static_cast<int>(corner & 0xFF), 0x99, 8);
}

TEST(Filters, BlurConservesAlphaAndKeepsColourAtSoftEdges) {
    Bitmap b = disc(80, 12, 0xFF8000);
    double before = totalAlpha(b);
    b.applyFilter(BlurFilter{24, 24, 3});
    EXPECT_NEAR(totalAlpha(b), before, before * 0.005);
    uint32_t soft = b.getPixel32(40, 40 - 20);
    ASSERT_GT(alphaOf(soft), 10u);
    ASSERT_LT(alphaOf(soft), 200u);
    EXPECT_NEAR(static_cast<int>((soft >> 16) & 0xFF), 0xFF, 12);
    EXPECT_NEAR(static_cast<int>((soft >> 8) & 0xFF), 0x80, 12);
}

TEST(Filters, DropShadowFallsDownByItsDistance) {
    Bitmap b(40, 40);
    b.fillRect({10, 10, 10, 10}, 0xFFFFFFFF);
    b.applyFilter(DropShadowFilter{4, 90, 0x000000, 0.5, 0, 0, 1, 1});
    EXPECT_EQ(b.getPixel32(15, 15), 0xFFFFFFFFu); // the object on top
    EXPECT_EQ(b.getPixel32(15, 23), 0x80000000u); // shadow below it, half strength
    EXPECT_EQ(b.getPixel32(15, 24), 0u);
    EXPECT_EQ(b.getPixel32(15, 9), 0u);
    EXPECT_EQ(b.getPixel32(20, 15), 0u); // nothing sideways
}

TEST(Filters, BlurredShadowKeepsItsMassCentredFourBelow) {
    // The pill of a text button: distance 4 straight down, half alpha, 16 x 16 blur, quality 3.
    Bitmap b(80, 80);
    b.fillRect({35, 30, 10, 10}, 0xFFFFFFFF);
    DropShadowFilter f{4, 90, 0x000000, 0.5, 16, 16, 1, 3};
    f.hideObject = true;
    double objectAlpha = totalAlpha(b);
    b.applyFilter(f);
    double sum = 0, sx = 0, sy = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) {
            double a = alphaOf(b.getPixel32(x, y));
            sum += a;
            sx += a * (x + 0.5);
            sy += a * (y + 0.5);
        }
    EXPECT_NEAR(sum, objectAlpha * 0.5, objectAlpha * 0.01);
    EXPECT_NEAR(sx / sum, 40, 0.05);
    EXPECT_NEAR(sy / sum, 35 + 4, 0.05);
}

TEST(Filters, StrengthKnockoutAndInnerShadows) {
    Bitmap square(40, 40);
    square.fillRect({10, 10, 20, 20}, 0xFFFFFFFF);
    struct Case {
        const char* name;
        DropShadowFilter f;
        uint32_t centre, insideEdge, outsideEdge; // at (20, 20), (20, 10), (20, 9)
    };
    // Across a straight edge, three 4-wide boxes carry 105/255 of the alpha one texel over.
    DropShadowFilter knockout = halo(4);
    knockout.knockout = true;
    DropShadowFilter inner = halo(4);
    inner.inner = true;
    DropShadowFilter innerKnockout = inner;
    innerKnockout.knockout = true;
    DropShadowFilter strong = halo(4);
    strong.strength = 4;
    const Case cases[] = {
        {"glow", halo(4), 0xFFFFFFFF, 0xFFFFFFFF, 0x69000000},
        {"strong glow", strong, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000},
        {"knockout", knockout, 0, 0, 0x69000000},
        {"inner", inner, 0xFFFFFFFF, 0xFF969696, 0},
        {"inner knockout", innerKnockout, 0, 0x69000000, 0},
    };
    for (const Case& c : cases) {
        Bitmap b = square;
        b.applyFilter(c.f);
        for (auto [x, y, want] : {std::tuple{20, 20, c.centre}, {20, 10, c.insideEdge}, {20, 9, c.outsideEdge}}) {
            uint32_t got = b.getPixel32(x, y);
            EXPECT_NEAR(static_cast<int>(alphaOf(got)), static_cast<int>(alphaOf(want)), 3) << c.name << " " << y;
            EXPECT_NEAR(static_cast<int>((got >> 8) & 0xFF), static_cast<int>((want >> 8) & 0xFF), 3) << c.name << " " << y;
        }
    }
}

} // namespace
} // namespace kv
