#include "game/logic/LogicFixture.h"
#include "render/art/Art.h"
#include "render/art/Assets.h"
#include "platform/svg/SvgPicture.h"
#include "platform/bitmap/RasterBundle.h"
#include "render/art/Atlas.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

namespace kv {
namespace {

namespace fs = std::filesystem;

// The vector pictures and their list are the build's input; everything else goes in as it is.
bool builtAsIs(const fs::path& file) {
    const std::string name = file.filename().string();
    return !name.starts_with(".") && file.extension() != ".svg" && name != "pictures.txt";
}

TEST(EmbeddedAssets, HoldEveryOtherFileOfTheAssetsFolderByteForByte) {
    const fs::path assets = test::sourceAssets();
    KV_REQUIRE_COMPONENT(!assets.empty(), "KV_SOURCE_DIR (set by CTest)");
    int files = 0;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(assets)) {
        if (!e.is_regular_file()) continue;
        const std::string name = e.path().lexically_relative(assets).generic_string();
        if (!builtAsIs(e.path())) {
            EXPECT_TRUE(embeddedAsset(name).empty()) << name << " should reach the game drawn, not as a file";
            continue;
        }
        const std::string bytes = test::readFile(e.path());
        const std::span<const uint8_t> embedded = embeddedAsset(name);
        ASSERT_EQ(embedded.size(), bytes.size()) << name;
        EXPECT_TRUE(std::equal(embedded.begin(), embedded.end(), bytes.begin(),
                               [](uint8_t a, char b) { return a == static_cast<uint8_t>(b); }))
            << name;
        ++files;
    }
    EXPECT_GE(files, 1); // the atlas description
    EXPECT_TRUE(embeddedAsset("no such file.xml").empty());
    EXPECT_TRUE(embeddedBitmap("no such file").empty());
}

// The build's drawings are the pictures' current state: each listed picture, drawn now from its
// source as the list says, at both art scales, gives the very texels the game has (a stale or skipped drawing step
// would show here).
TEST(EmbeddedPictures, AreTheListedPicturesDrawnFromTheirSources) {
    const fs::path assets = test::sourceAssets();
    KV_REQUIRE_COMPONENT(!assets.empty(), "KV_SOURCE_DIR (set by CTest)");
    std::istringstream list(test::readFile(assets / "pictures.txt"));
    std::string line;
    int pictures = 0;
    while (std::getline(list, line)) {
        std::istringstream words(line);
        std::string name, kind;
        double scale = 0;
        if (!(words >> name) || name.front() == '#') continue;
        ASSERT_TRUE(words >> scale) << line;
        words >> kind;
        const auto svg = SvgPicture::load(assets / (name + ".svg"));
        ASSERT_TRUE(svg) << name;
        auto draw = [&](double at) { return kind == "clip" ? svg->renderClip(at) : svg->render(at); };
        const Bitmap one = embeddedBitmap(name);
        EXPECT_FALSE(one.empty()) << name;
        EXPECT_TRUE(one == draw(scale)) << name;
        // And at every larger art scale s: s times the size a side, so that it covers the same
        // units, with the larger drawing's texels (a texel of its margin more or less at the far
        // edges).
        for (int s = 2; s <= kMostTexelsPerUnit; ++s) {
            const Bitmap big = embeddedBitmap(name, s);
            ASSERT_EQ(big.width(), s * one.width()) << name << " at " << s;
            ASSERT_EQ(big.height(), s * one.height()) << name << " at " << s;
            const Bitmap drawn = draw(s * scale);
            EXPECT_LE(std::abs(drawn.width() - big.width()), 1) << name << " at " << s;
            EXPECT_LE(std::abs(drawn.height() - big.height()), 1) << name << " at " << s;
            int differing = 0;
            for (int y = 0; y < big.height(); ++y) {
                for (int x = 0; x < big.width(); ++x) {
                    const uint32_t want = x < drawn.width() && y < drawn.height() ? drawn.getPixel32(x, y) : 0;
                    differing += big.getPixel32(x, y) != want;
                }
            }
            EXPECT_EQ(differing, 0) << name << " at " << s;
        }
        ++pictures;
    }
    EXPECT_EQ(pictures, 22);
}

TEST(Atlas, HandsOutFreshCopiesOfNamedRegions) {
    // Red on the left half, blue on the right, described at twice the picture's size.
    const auto picture = SvgPicture::fromString(R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">
        <rect x="0" y="0" width="10" height="10" fill="#ff0000"/>
        <rect x="10" y="0" width="10" height="10" fill="#0000ff"/></svg>)");
    ASSERT_TRUE(picture);
    const auto atlas = Atlas::make(picture->render(), R"(<?xml version="1.0"?>
        <atlas image="a.svg" width="40" height="20">
          <region name="left" x="0" y="0" width="20" height="20"/>
          <region y="0" x="24" height="12" width="16" name="right"/>
          <region name="broken" x="a" y="0" width="4" height="4"/>
        </atlas>)");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->regionCount(), 2);
    EXPECT_FALSE(atlas->has("broken"));

    Bitmap left = atlas->getTexture("left");
    EXPECT_EQ(left.width(), 20);
    EXPECT_EQ(left.height(), 20);
    EXPECT_EQ(left.getPixel32(10, 10), 0xFFFF0000u);
    const Bitmap right = atlas->getTexture("right");
    EXPECT_EQ(right.width(), 16);
    EXPECT_EQ(right.height(), 12);
    EXPECT_EQ(right.getPixel32(8, 6), 0xFF0000FFu);

    left.fillRect(IntRect{0, 0, 20, 20}, 0);
    EXPECT_EQ(atlas->getTexture("left").getPixel32(10, 10), 0xFFFF0000u) << "a caller's drawing leaks into the atlas";

    const Bitmap missing = atlas->getTexture("nothing");
    EXPECT_EQ(missing.width(), 64);
    EXPECT_EQ(missing.getPixel32(32, 32), 0u);
    EXPECT_FALSE(Atlas::make(picture->render(), "<regions/>"));
}

// At two texels a unit every frame has twice the texels a side and the same picture in them.
TEST(Atlas, BuiltInOneHasEveryBodyFrameWithABodyInItsMiddle) {
    for (int scale : {1, 2}) {
        const Atlas& atlas = embeddedAtlas(scale);
        for (int f = 0; f <= 25; ++f) {
            const std::string name = "Bird_" + std::to_string(f) + "_0";
            ASSERT_TRUE(atlas.has(name)) << name;
            const Bitmap frame = atlas.getTexture(name);
            EXPECT_EQ(frame.width(), 64 * scale) << name;
            EXPECT_EQ(frame.height(), 64 * scale) << name;
            EXPECT_EQ(frame.getPixel32(32 * scale, 32 * scale) >> 24, 255u) << name;
            EXPECT_EQ(frame.getPixel32(0, 0) >> 24, 0u) << name;
            EXPECT_EQ(frame.getPixel32(64 * scale - 1, 64 * scale - 1) >> 24, 0u) << name;
        }
    }
}

// The controller once its display root exists: rootCreated has built the layers and the art.
struct BuildArt : test::LogicFixture {};

TEST_F(BuildArt, FillsTheOverlayInDrawingOrderAndHandsOutItsImages) {
    build();
    const int before = 0; // the overlay's first children are the art's
    const Skins& skins = logic->skins;

    const Node* expected[] = {logic->images.minimap_ii.get(),      logic->images.myloc_ii.get(),
                              logic->images.highscore_batch.get(), logic->images.length_batch.get(),
                              logic->images.boost_ii.get(),        logic->images.joystick_bg_ii.get(),
                              logic->images.joystick_ii.get(),     logic->images.flippa_ii.get()};
    ASSERT_EQ(logic->display.stats_layer->numChildren(), before + 8);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(logic->display.stats_layer->childAt(before + k), expected[k]) << k;
    EXPECT_FALSE(logic->images.highscore_batch->touchable);

    EXPECT_EQ(logic->food.images, logic->images.food_ii);
    EXPECT_EQ(skins.bulbs.acbulb, logic->images.acbulb_ii.get());
    EXPECT_EQ(skins.bulbs.cdbulb, logic->images.cdbulb_ii.get());
    EXPECT_EQ(skins.bulbs.bulb37, logic->images.bulb37_ii.get());
    EXPECT_EQ(skins.bulbs.bulb39, logic->images.bulb39_ii.get());
    EXPECT_EQ(skins.bulbs.bulb42, logic->images.bulb42_ii.get());
    EXPECT_EQ(logic->display.bgw, 512);
    EXPECT_EQ(logic->display.bgh2, 256);
    EXPECT_TRUE(logic->glyphs.ready());
    // Everything drawn through one batch comes from sheet 0.
    for (const auto* image :
         {logic->images.ksmc_ii.get(), logic->images.body_ii[3].get(), logic->images.border_ii.get(),
          logic->images.bulb39_ii.get(), logic->glyphs.chars['A'].ii.get()}) {
        EXPECT_EQ(image->texture().texture(), logic->textures.sprite_textures[0]);
    }
}

} // namespace
} // namespace kv
