#include "platform/bitmap/Bitmap.h"
#include "platform/svg/SvgPicture.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kv {
namespace {

uint32_t alphaAt(const Bitmap& b, int x, int y) { return b.getPixel32(x, y) >> 24; }

// Share of the texels of a rectangle that carry any paint.
double inkShare(const Bitmap& b, int x0, int y0, int w, int h) {
    int inked = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if (alphaAt(b, x, y) > 8) ++inked;
    return double(inked) / (w * h);
}

struct Centre {
    double x = 0, y = 0;
};

// Where the paint of a rectangle sits on average, weighted by alpha, relative to its corner.
Centre alphaCentre(const Bitmap& b, int x0, int y0, int w, int h) {
    double sum = 0, sx = 0, sy = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double a = alphaAt(b, x0 + x, y0 + y);
            sum += a;
            sx += a * (x + 0.5);
            sy += a * (y + 0.5);
        }
    return sum > 0 ? Centre{sx / sum, sy / sum} : Centre{-1, -1};
}

// Mean colour difference between column (or row) a and b of a bitmap.
double lineDiff(const Bitmap& b, int a, int c, bool columns) {
    int n = columns ? b.height() : b.width();
    double total = 0;
    for (int i = 0; i < n; ++i) {
        uint32_t p = columns ? b.getPixel32(a, i) : b.getPixel32(i, a);
        uint32_t q = columns ? b.getPixel32(c, i) : b.getPixel32(i, c);
        for (int shift : {0, 8, 16, 24}) total += std::abs(int((p >> shift) & 255) - int((q >> shift) & 255));
    }
    return total / n;
}

// A repeating picture must not change more across its wrap than between any two neighbouring
// lines inside it, or a seam shows where copies meet.
void expectSeamless(const Bitmap& b, bool columns, const std::string& name) {
    int n = columns ? b.width() : b.height();
    double inner = 0;
    for (int i = 0; i + 1 < n; ++i) inner = std::max(inner, lineDiff(b, i, i + 1, columns));
    EXPECT_LE(lineDiff(b, n - 1, 0, columns), inner + 1) << name << (columns ? " left/right" : " top/bottom");
}

std::optional<SvgPicture> loadAsset(const std::string& file) { return SvgPicture::load(test::sourceAssets() / file); }

struct Expected {
    const char* file;
    double width, height;
};

// Intrinsic sizes the game relies on: pictures drawn at the origin into fixed bitmaps must fit
// them, the tile repeats at 512, the food texture samples the top-left 106.7 texels.
const Expected kPictures[] = {
    {"lowgo.svg", 720, 220},
    {"chaynge.svg", 340, 100},
    {"game_center.svg", 340, 100},
    {"playoffline.svg", 1024, 364}, // 12 units of room on each side for its glow
    {"settings_txt.svg", 265, 171},
    {"snake_follows_arrow.svg", 500, 500},
    {"snake_follows_finger.svg", 500, 500},
    {"snake_follows_joystick.svg", 590, 590},
    {"bgeee.svg", 1065, 804},
    {"bgee.svg", 512, 512},
    {"sest.svg", 105, 88},
    {"emblem37.svg", 128, 128},
    {"emblem39.svg", 128, 128},
    {"emblem42.svg", 128, 128},
    {"boostie.svg", 300, 300},
    {"flippa.svg", 120, 56},
    {"Blocks.svg", 107, 107},
    {"Blocks1.svg", 107, 107},
    {"Blocks2.svg", 107, 107},
    {"Blocks3.svg", 107, 107},
    {"Blocks4.svg", 107, 107},
};

TEST(Assets, EveryPictureLoadsAtItsSizeWithInkInsideItsBox) {
    KV_REQUIRE_COMPONENT(std::getenv("KV_SOURCE_DIR") != nullptr, "KV_SOURCE_DIR");
    for (const Expected& e : kPictures) {
        SCOPED_TRACE(e.file);
        auto picture = loadAsset(e.file);
        ASSERT_TRUE(picture.has_value());
        EXPECT_DOUBLE_EQ(picture->width(), e.width);
        EXPECT_DOUBLE_EQ(picture->height(), e.height);
        // Pictures rendered from their bounds or into bitmaps of their own size lose nothing.
        Rect r = picture->bounds();
        EXPECT_GE(r.x, -0.5);
        EXPECT_GE(r.y, -0.5);
        EXPECT_LE(r.right(), e.width + 0.5);
        EXPECT_LE(r.bottom(), e.height + 0.5);
        Bitmap b = picture->render();
        ASSERT_EQ(b.width(), int(std::ceil(e.width)));
        EXPECT_GT(inkShare(b, 0, 0, b.width(), b.height()), 0.05);
    }
}

TEST(Assets, FoodSparklesAreCentredWhereTheFoodTextureSamplesThem) {
    KV_REQUIRE_COMPONENT(std::getenv("KV_SOURCE_DIR") != nullptr, "KV_SOURCE_DIR");
    // The 64-texel food shows the top-left 106.67 texels at scale 0.6, centred at 53.33.
    for (const char* file : {"Blocks.svg", "Blocks1.svg", "Blocks2.svg", "Blocks3.svg", "Blocks4.svg"}) {
        SCOPED_TRACE(file);
        auto picture = loadAsset(file);
        ASSERT_TRUE(picture.has_value());
        Bitmap b = picture->render();
        Centre c = alphaCentre(b, 0, 0, b.width(), b.height());
        EXPECT_NEAR(c.x, 160.0 / 3, 1.5);
        EXPECT_NEAR(c.y, 160.0 / 3, 1.5);
        // The corners of the sampled square stay dark so rotated copies show no square edge.
        EXPECT_LT(alphaAt(b, 1, 1), 8u);
        EXPECT_LT(alphaAt(b, 105, 105), 8u);
    }
}

TEST(Assets, RepeatingBackgroundsJoinWithoutSeams) {
    KV_REQUIRE_COMPONENT(std::getenv("KV_SOURCE_DIR") != nullptr, "KV_SOURCE_DIR");
    auto tile = loadAsset("bgee.svg");
    ASSERT_TRUE(tile.has_value());
    Bitmap t = tile->render();
    expectSeamless(t, true, "bgee");
    expectSeamless(t, false, "bgee");
    // The menu background is filled repeated and shows one horizontal join.
    auto menu = loadAsset("bgeee.svg");
    ASSERT_TRUE(menu.has_value());
    expectSeamless(menu->render(), true, "bgeee");
}

struct Region {
    int x = 0, y = 0, width = 0, height = 0;
};

struct AtlasIndex {
    std::string image;
    int width = 0, height = 0;
    std::map<std::string, Region> regions;
};

// The value of name="..." inside one element's text.
std::optional<std::string> attribute(const std::string& element, const std::string& name) {
    std::string key = " " + name + "=\"";
    size_t at = element.find(key);
    if (at == std::string::npos) return std::nullopt;
    size_t start = at + key.size();
    size_t end = element.find('"', start);
    if (end == std::string::npos) return std::nullopt;
    return element.substr(start, end - start);
}

int number(const std::string& element, const std::string& name) {
    auto v = attribute(element, name);
    return v && !v->empty() ? std::stoi(*v) : -1;
}

// The text of every element <tag .../> or <tag ...> in the document.
std::vector<std::string> elements(const std::string& xml, const std::string& tag) {
    std::vector<std::string> found;
    std::string open = "<" + tag + " ";
    for (size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at + 1)) {
        size_t end = xml.find('>', at);
        if (end == std::string::npos) break;
        found.push_back(xml.substr(at, end - at + 1));
    }
    return found;
}

AtlasIndex parseAtlas(const std::string& xml) {
    AtlasIndex index;
    auto heads = elements(xml, "atlas");
    if (!heads.empty()) {
        index.image = attribute(heads.front(), "image").value_or("");
        index.width = number(heads.front(), "width");
        index.height = number(heads.front(), "height");
    }
    for (const std::string& e : elements(xml, "region"))
        index.regions[attribute(e, "name").value_or("")] =
            Region{number(e, "x"), number(e, "y"), number(e, "width"), number(e, "height")};
    return index;
}

TEST(Assets, AtlasHoldsACentredBodyFrameForEveryFrameNumber) {
    KV_REQUIRE_COMPONENT(std::getenv("KV_SOURCE_DIR") != nullptr, "KV_SOURCE_DIR");
    AtlasIndex index = parseAtlas(test::readFile(test::sourceAssets() / "atlas.xml"));
    ASSERT_FALSE(index.image.empty());
    auto atlas = loadAsset(index.image);
    ASSERT_TRUE(atlas.has_value());
    EXPECT_EQ(index.width, int(atlas->width()));
    EXPECT_EQ(index.height, int(atlas->height()));
    Bitmap sheet = atlas->render();

    std::vector<uint32_t> centres;
    for (int k = 0; k <= 25; ++k) {
        std::string name = "Bird_" + std::to_string(k) + "_0";
        SCOPED_TRACE(name);
        auto found = index.regions.find(name);
        ASSERT_NE(found, index.regions.end());
        const Region& r = found->second;
        // Stars and scaling assume a 64-texel frame with the body centred at (32, 32).
        EXPECT_EQ(r.width, 64);
        EXPECT_EQ(r.height, 64);
        ASSERT_GE(r.x, 0);
        ASSERT_GE(r.y, 0);
        ASSERT_LE(r.x + r.width, index.width);
        ASSERT_LE(r.y + r.height, index.height);

        EXPECT_GT(inkShare(sheet, r.x, r.y, r.width, r.height), 0.6);
        Centre c = alphaCentre(sheet, r.x, r.y, r.width, r.height);
        EXPECT_NEAR(c.x, 32, 1);
        EXPECT_NEAR(c.y, 32, 1);
        // A region copy must not pick up a neighbour's edge: its outer ring is clear.
        for (int i = 0; i < 64; ++i) {
            EXPECT_LT(alphaAt(sheet, r.x + i, r.y), 8u);
            EXPECT_LT(alphaAt(sheet, r.x + i, r.y + 63), 8u);
            EXPECT_LT(alphaAt(sheet, r.x, r.y + i), 8u);
            EXPECT_LT(alphaAt(sheet, r.x + 63, r.y + i), 8u);
        }
        centres.push_back(sheet.getPixel32(r.x + 20, r.y + 32));
    }
    // Each frame carries its own colour: no two frames are the same body.
    for (size_t a = 0; a < centres.size(); ++a)
        for (size_t b = a + 1; b < centres.size(); ++b) EXPECT_NE(centres[a], centres[b]) << a << " and " << b;
}

} // namespace
} // namespace kv
