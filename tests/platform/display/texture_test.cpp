#include "platform/display/Color.h"
#include "platform/display/Texture.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>
#include <vector>

namespace kv {
namespace {

TEST(Texture, RegionsGiveTexelRectanglesAsCoordinates) {
    auto texture = Texture::ofSize(200, 100);
    TextureRegion whole(texture);
    EXPECT_EQ(whole.width(), 200);
    EXPECT_FLOAT_EQ(whole.u1(), 1);
    EXPECT_FLOAT_EQ(whole.v1(), 1);

    TextureRegion part = region(texture, 50, 20, 100, 40);
    TextureRegion inner = part.region(10, 10, 20, 20); // relative to the outer region
    EXPECT_EQ(inner.x(), 60);
    EXPECT_EQ(inner.y(), 30);
    EXPECT_FLOAT_EQ(inner.u0(), 0.3f);
    EXPECT_FLOAT_EQ(inner.v0(), 0.3f);
    EXPECT_FLOAT_EQ(inner.u1(), 0.4f);
    EXPECT_FLOAT_EQ(inner.v1(), 0.5f);
    EXPECT_EQ(inner.texture(), texture);
}

// A region of two texels a unit is half its texels wide on screen, and so are its parts; the
// coordinates stay those of its texels.
TEST(Texture, RegionsOfSeveralTexelsAUnitAreMeasuredInUnits) {
    auto texture = Texture::ofSize(200, 100);
    const TextureRegion part(texture, 50, 20, 100, 40, 2);
    EXPECT_EQ(part.width(), 50);
    EXPECT_EQ(part.height(), 20);
    EXPECT_EQ(part.texelWidth(), 100);
    EXPECT_FLOAT_EQ(part.u1(), 0.75f);
    const TextureRegion inner = part.region(10, 10, 20, 30);
    EXPECT_EQ(inner.scale(), 2);
    EXPECT_EQ(inner.width(), 10);
    EXPECT_EQ(inner.height(), 15);
    EXPECT_EQ(inner.x(), 60);
    for (double bad : {0.0, -2.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
        EXPECT_EQ(TextureRegion(texture, 0, 0, 10, 10, bad).width(), 10) << bad;
}

TEST(Texture, PixelBufferOfTheWrongSizeBecomesTransparent) {
    log::setQuiet(true);
    auto texture = Texture::fromPixels(4, 2, std::vector<uint8_t>(10, 255), true);
    log::setQuiet(false);
    ASSERT_EQ(texture->pixels().size(), 4u * 2u * 4u);
    for (uint8_t byte : texture->pixels()) EXPECT_EQ(byte, 0);
    EXPECT_TRUE(texture->mipmaps());
    EXPECT_TRUE(Texture::ofSize(8, 8)->pixels().empty());
}

TEST(Texture, PixelsGoOnlyWhereASourceMakesThemAgainWithTheirLevels) {
    auto plain = Texture::fromPixels(2, 2, std::vector<uint8_t>(16, 200), true);
    EXPECT_FALSE(plain->dropPixels());
    EXPECT_EQ(plain->pixels().size(), 16u);

    auto sheet = Texture::fromPixels(2, 2, std::vector<uint8_t>(16, 200), true);
    sheet->setSource([] { return std::vector<uint8_t>(16, 200); });
    EXPECT_TRUE(sheet->dropPixels());
    EXPECT_TRUE(sheet->pixels().empty());
    EXPECT_EQ(sheet->currentPixels(), std::vector<uint8_t>(16, 200));
    sheet->restorePixels();
    EXPECT_EQ(sheet->pixels(), plain->pixels());
    EXPECT_EQ(sheet->smallerLevels(), plain->smallerLevels());

    log::setQuiet(true);
    auto bad = Texture::fromPixels(2, 2, std::vector<uint8_t>(16, 200));
    bad->setSource([] { return std::vector<uint8_t>(3, 1); });
    bad->dropPixels();
    EXPECT_EQ(bad->currentPixels(), std::vector<uint8_t>(16, 0)) << "a source of the wrong size gives a hole";
    auto failing = Texture::fromPixels(2, 2, std::vector<uint8_t>(16, 200));
    failing->setSource([]() -> std::vector<uint8_t> { throw std::runtime_error("no art"); });
    failing->dropPixels();
    EXPECT_EQ(failing->currentPixels(), std::vector<uint8_t>(16, 0)) << "so does a source that fails";
    log::setQuiet(false);
}

TEST(Texture, MipmapLevelsAverageTwoByTwoBlocksDownToOneTexel) {
    // 4 x 2: the left block is 0 / 255 / 255 / 255 in its first byte, the right one all 9, and
    // a half-transparent texel keeps its premultiplied colour.
    std::vector<uint8_t> px(4 * 2 * 4, 0);
    auto set = [&](int x, int y, std::array<uint8_t, 4> rgba) {
        std::copy(rgba.begin(), rgba.end(), px.begin() + (y * 4 + x) * 4);
    };
    set(1, 0, {255, 0, 0, 255});
    set(0, 1, {255, 0, 0, 255});
    set(1, 1, {255, 128, 0, 128});
    for (int x : {2, 3})
        for (int y : {0, 1}) set(x, y, {9, 9, 9, 9});
    auto texture = Texture::fromPixels(4, 2, px, true);
    const auto& levels = texture->smallerLevels();
    ASSERT_EQ(levels.size(), 2u); // 2 x 1, then 1 x 1
    EXPECT_EQ(levels[0], (std::vector<uint8_t>{191, 32, 0, 160, 9, 9, 9, 9}));
    EXPECT_EQ(levels[1], (std::vector<uint8_t>{100, 21, 5, 85}));

    EXPECT_TRUE(Texture::fromPixels(3, 2, std::vector<uint8_t>(24), true)->smallerLevels().empty())
        << "only power-of-two sizes have mipmaps";
    EXPECT_TRUE(Texture::fromPixels(4, 4, std::vector<uint8_t>(64), false)->smallerLevels().empty());
}

TEST(Color, PremultipliesAndClampsAlpha) {
    EXPECT_EQ(premultiplied(0x336699, 1), (Rgba8{0x33, 0x66, 0x99, 255}));
    EXPECT_EQ(premultiplied(0xFFFFFF, 0.5f), (Rgba8{128, 128, 128, 128}));
    EXPECT_EQ(premultiplied(0xFFFFFF, 7), (Rgba8{255, 255, 255, 255}));
    EXPECT_EQ(premultiplied(0xFFFFFF, -1), (Rgba8{0, 0, 0, 0}));
    EXPECT_EQ(premultiplied(0xFFFFFF, std::numeric_limits<float>::quiet_NaN()), (Rgba8{0, 0, 0, 0}));
}

} // namespace
} // namespace kv
