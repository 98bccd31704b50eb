/*
 * Packs bitmaps to bytes and back, alone and as named entries of a bundle, and expects the same
 * premultiplied words again. Damaged or shortened bytes have to be refused as a whole. Each test
 * silences the log at its start and turns it on again at its end.
 */
#include "platform/bitmap/Raster.h"
#include "platform/bitmap/RasterBundle.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kv {
namespace {

// A bitmap with every alpha level and colours that straight alpha could not carry back exactly.
Bitmap translucent() {
    Bitmap b(16, 16);
    auto words = b.premultiplied();
    for (size_t i = 0; i < words.size(); ++i) {
        const uint32_t a = static_cast<uint32_t>(i);
        // No colour exceeds its alpha, as premultiplied words require: alpha 255 gives 223, 85 and
        // 1.
        words[i] = a << 24 | (a * 7 / 8) << 16 | (a / 3) << 8 | (a & 1);
    }
    return b;
}

TEST(Raster, ComesBackTexelForTexelAtAnySize) {
    log::setQuiet(true);
    for (const Bitmap& b : {translucent(), Bitmap(1, 1, 0x80FF0000), Bitmap(), Bitmap(300, 2, 0xFF102030)}) {
        const std::vector<uint8_t> packed = packRaster(b);
        const auto back = unpackRaster(packed);
        ASSERT_TRUE(back) << b.width() << "x" << b.height();
        EXPECT_TRUE(*back == b) << b.width() << "x" << b.height();
    }
    // Raw, this bitmap would take 512 * 512 * 4 bytes, about a million.
    EXPECT_LT(packRaster(Bitmap(512, 512, 0xFF000000)).size(), 4096u) << "a plain bitmap is not stored raw";
    log::setQuiet(false);
}

TEST(Raster, RefusesBytesThatAreNotAWholeRaster) {
    log::setQuiet(true);
    const std::vector<uint8_t> good = packRaster(translucent());
    std::vector<uint8_t> cut(good.begin(), good.end() - 5);
    std::vector<uint8_t> foreign = good;
    foreign[0] = 'X';
    std::vector<uint8_t> huge = good;
    // The width is stored with its lowest byte first, so byte 7 is its highest and 16 becomes
    // 0x7F000010.
    huge[7] = 0x7F; // a width of about two billion
    std::vector<uint8_t> wrongSize = good;
    wrongSize[8] = 15; // one row fewer than the data holds
    for (const auto& bytes : {cut, foreign, huge, wrongSize, std::vector<uint8_t>{}, std::vector<uint8_t>(12, 0)}) {
        EXPECT_FALSE(unpackRaster(bytes));
    }
    log::setQuiet(false);
}

TEST(RasterBundle, FindsEachEntryByNameAndRefusesACutBundle) {
    log::setQuiet(true);
    std::vector<uint8_t> bytes;
    addToBundle(bytes, "glow", translucent());
    addToBundle(bytes, "dot", Bitmap(1, 1, 0xFFFFFFFF));
    const auto bundle = RasterBundle::read(bytes);
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->names(), (std::vector<std::string>{"glow", "dot"}));
    EXPECT_TRUE(*bundle->bitmap("glow") == translucent());
    EXPECT_EQ(bundle->bitmap("dot")->getPixel32(0, 0), 0xFFFFFFFFu);
    EXPECT_FALSE(bundle->bitmap("missing"));

    // The last cut leaves the first entry complete, yet the bundle is still refused.
    for (size_t keep : {size_t{0}, size_t{3}, size_t{6}, bytes.size() - 1}) {
        EXPECT_FALSE(RasterBundle::read(std::span(bytes).first(keep))) << keep;
    }
    log::setQuiet(false);
}

} // namespace
} // namespace kv
