#include "platform/core/Geometry.h"
#include "platform/core/Random.h"
#include "platform/core/RandomUtil.h"
#include "platform/display/Image.h"
#include "platform/display/QuadBatch.h"
#include "render/Glyphs.h"
#include "render/ImageState.h"
#include "render/Textures.h"
#include "render/art/Art.h"
#include "render/art/ArtScale.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <set>

namespace kv {
namespace {

TEST(ArtScale, FollowsTheStageHeightWhereTheTexturesAllowIt) {
    struct Case {
        int stageHeight, maxTextureSide, scale;
    };
    // The screen is 480 units high: one texel a unit up to a root scale of 1.5, two above it, but
    // only where a sheet of twice the side fits in a texture.
    for (const Case c : {Case{0, 4096, 1}, Case{480, 4096, 1}, Case{600, 4096, 1}, Case{720, 4096, 1},
                         Case{721, 4096, 2}, Case{960, 4096, 2}, Case{1080, 4096, 2}, Case{1440, 16384, 2},
                         Case{2160, 4096, 2}, Case{1080, 4095, 1}, Case{1440, 2048, 1}, Case{2160, 0, 1}}) {
        EXPECT_EQ(artScale(c.stageHeight, c.maxTextureSide), c.scale) << c.stageHeight << " " << c.maxTextureSide;
    }
}

// The whole art as at start-up, packed, at one art scale.
struct MadeArt {
    Random random{3};
    RandomUtil pick{random};
    Textures t;
    Glyphs glyphs;

    explicit MadeArt(int scale) {
        prepareArt(t, glyphs, "en", pick, scale);
        t.finishTextures();
        glyphs.makeImages();
    }
};

// Where an image lands: its quad's corners under a turned, scaled and moved parent.
std::array<Point, 4> corners(const TextureRegion& region) {
    Image image(region);
    image.pivotX = region.width() / 2;
    image.pivotY = region.height() / 2;
    image.rotation = 0.3;
    image.scaleX = image.scaleY = 0.7;
    image.x = 100;
    image.y = 40;
    QuadBatch batch;
    EXPECT_TRUE(batch.addImage(image));
    const BatchQuad& q = batch.run().quads().at(0);
    return {Point{q.x[0], q.y[0]}, Point{q.x[1], q.y[1]}, Point{q.x[2], q.y[2]}, Point{q.x[3], q.y[3]}};
}

class ArtAtTwoScales : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        one = new MadeArt(1);
        two = new MadeArt(2);
    }
    static void TearDownTestSuite() {
        delete two;
        delete one;
    }
    static MadeArt* one;
    static MadeArt* two;
};

MadeArt* ArtAtTwoScales::one = nullptr;
MadeArt* ArtAtTwoScales::two = nullptr;

// Twice the texels, the same size on screen: every picture at two texels a unit covers the very
// rectangle it covers at one. Only the glyphs, whose font is hinted at its own size, may differ
// by the rounding of their sizes to whole texels.
TEST_F(ArtAtTwoScales, EveryImageKeepsItsSizeOnScreen) {
    const Textures& a = one->t;
    const Textures& b = two->t;
    ASSERT_EQ(a.textures.size(), b.textures.size());
    std::set<const PreparedTexture*> rounded, halos;
    for (const TextureRecord& halo : b.kmc_add_ts) halos.insert(halo.get());
    for (int c = Glyphs::kFirst; c <= Glyphs::kLast; ++c) rounded.insert(one->glyphs.chars[static_cast<size_t>(c)].t.get());
    for (size_t i = 0; i < a.textures.size(); ++i) {
        SCOPED_TRACE(i);
        const TextureRegion& r1 = a.textures[i]->texture;
        const TextureRegion& r2 = b.textures[i]->texture;
        ASSERT_TRUE(r1.texture());
        ASSERT_TRUE(r2.texture()) << "dropped from its sheet at two texels a unit";
        EXPECT_EQ(r1.scale(), 1);
        // The body halos are blurs with nothing to sharpen: they stay at one texel a unit.
        EXPECT_EQ(r2.scale(), halos.count(b.textures[i].get()) ? 1 : 2);
        EXPECT_EQ(r2.texelWidth(), r2.scale() * r2.width());
        const double slack = rounded.count(a.textures[i].get()) ? 1.0 : 1e-3;
        EXPECT_NEAR(r2.width(), r1.width(), slack);
        EXPECT_NEAR(r2.height(), r1.height(), slack);
        const auto p1 = corners(r1), p2 = corners(r2);
        for (size_t k = 0; k < 4; ++k) {
            EXPECT_NEAR(p2[k].x, p1[k].x, slack) << "corner " << k;
            EXPECT_NEAR(p2[k].y, p1[k].y, slack) << "corner " << k;
        }
    }
    // The same sheets, each within the larger bound.
    ASSERT_EQ(b.sprite_textures.size(), a.sprite_textures.size());
    for (const auto& sheet : b.sprite_textures) {
        ASSERT_TRUE(sheet);
        EXPECT_LE(sheet->width(), b.sheetSide());
        EXPECT_LE(sheet->height(), b.sheetSide());
    }
}

// The text keeps its measures: glyph advances and the line height are the font's at its size.
TEST_F(ArtAtTwoScales, TextKeepsItsMeasures) {
    EXPECT_NEAR(two->glyphs.chars_lh, one->glyphs.chars_lh, 1.0);
    for (int c = Glyphs::kFirst; c <= Glyphs::kLast; ++c) {
        const auto k = static_cast<size_t>(c);
        EXPECT_NEAR(two->glyphs.chars[k].w, one->glyphs.chars[k].w, 1.0) << static_cast<char>(c);
    }
}

} // namespace
} // namespace kv
