#include "platform/display/Color.h"
#include "platform/display/Texture.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <limits>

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

TEST(Texture, PixelBufferOfTheWrongSizeBecomesTransparent) {
    log::setQuiet(true);
    auto texture = Texture::fromPixels(4, 2, std::vector<uint8_t>(10, 255), true);
    log::setQuiet(false);
    ASSERT_EQ(texture->pixels().size(), 4u * 2u * 4u);
    for (uint8_t byte : texture->pixels()) EXPECT_EQ(byte, 0);
    EXPECT_TRUE(texture->mipmaps());
    EXPECT_TRUE(Texture::ofSize(8, 8)->pixels().empty());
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
