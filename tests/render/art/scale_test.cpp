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
#include "platform/bitmap/RasterBundle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <vector>

namespace kv {
namespace {

TEST(ArtScale, FollowsTheStageHeightWhereTheTexturesAllowIt) {
    struct Case {
        int stageHeight, maxTextureSide, scale;
    };
    // The screen is 480 units high: one texel a unit up to a root scale of 1.5, two up to 2.5,
    // three above it, but only where its sheets fit in a texture (their sides are powers of two:
    // 4096 texels at two, 8192 at three).
    for (const Case c : {Case{0, 4096, 1}, Case{480, 4096, 1}, Case{600, 4096, 1}, Case{720, 4096, 1},
                         Case{721, 4096, 2}, Case{960, 4096, 2}, Case{1080, 8192, 2}, Case{1200, 8192, 2},
                         Case{1201, 8192, 3}, Case{1440, 16384, 3}, Case{1600, 8192, 3}, Case{2160, 16384, 3},
                         Case{1600, 8191, 2}, Case{1600, 4096, 2}, Case{1080, 4095, 1}, Case{1440, 2048, 1},
                         Case{2160, 0, 1}}) {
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
    EXPECT_EQ(batch.numQuads(), 1);
    const BatchQuad& q = batch.run().quads()[0];
    return {Point{q.x[0], q.y[0]}, Point{q.x[1], q.y[1]}, Point{q.x[2], q.y[2]}, Point{q.x[3], q.y[3]}};
}

class ArtAtEveryScale : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (int s = 1; s <= kMostTexelsPerUnit; ++s) made.push_back(new MadeArt(s));
    }
    static void TearDownTestSuite() {
        for (MadeArt* m : made) delete m;
        made.clear();
    }
    static std::vector<MadeArt*> made; // at 1, 2, ... texels a unit
};

std::vector<MadeArt*> ArtAtEveryScale::made;

// More texels, the same size on screen: every picture at s texels a unit covers the very
// rectangle it covers at one. Only the glyphs, whose font is hinted at its own size, may differ
// by the rounding of their sizes to whole texels.
TEST_F(ArtAtEveryScale, EveryImageKeepsItsSizeOnScreen) {
    const MadeArt& one = *made.front();
    const Textures& a = one.t;
    std::set<const PreparedTexture*> rounded;
    for (int c = Glyphs::kFirst; c <= Glyphs::kLast; ++c) rounded.insert(one.glyphs.chars[static_cast<size_t>(c)].t.get());
    for (int s = 2; s <= static_cast<int>(made.size()); ++s) {
        SCOPED_TRACE(s);
        const Textures& b = made[static_cast<size_t>(s - 1)]->t;
        ASSERT_EQ(a.textures.size(), b.textures.size());
        std::set<const PreparedTexture*> halos, soft;
        for (const TextureRecord& halo : b.kmc_add_ts) halos.insert(halo.get());
        // Soft backdrops and pictures shown at well under their size stop at two texels a unit.
        for (const TextureRecord* r : {&b.lbg_t, &b.bgp_t, &b.sfa_t, &b.sff_t, &b.sfj_t, &b.boost_t, &b.joystick_bg_t,
                                       &b.joystick_t, &b.flippa_t, &b.alert_t})
            soft.insert(r->get());
        for (size_t i = 0; i < a.textures.size(); ++i) {
            SCOPED_TRACE(i);
            const TextureRegion& r1 = a.textures[i]->texture;
            const TextureRegion& r2 = b.textures[i]->texture;
            ASSERT_TRUE(r1.texture());
            ASSERT_TRUE(r2.texture()) << "dropped from its sheet";
            EXPECT_EQ(r1.scale(), 1);
            // The body halos are blurs with nothing to sharpen: they stay at one texel a unit.
            const PreparedTexture* record = b.textures[i].get();
            EXPECT_EQ(r2.scale(), halos.count(record) ? 1 : soft.count(record) ? std::min(s, 2) : s);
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
}

// The text keeps its measures: glyph advances and the line height are the font's at its size.
TEST_F(ArtAtEveryScale, TextKeepsItsMeasures) {
    const Glyphs& one = made.front()->glyphs;
    for (size_t i = 1; i < made.size(); ++i) {
        const Glyphs& more = made[i]->glyphs;
        EXPECT_NEAR(more.chars_lh, one.chars_lh, 1.0) << i + 1;
        for (int c = Glyphs::kFirst; c <= Glyphs::kLast; ++c) {
            const auto k = static_cast<size_t>(c);
            EXPECT_NEAR(more.chars[k].w, one.chars[k].w, 1.0) << static_cast<char>(c) << " at " << i + 1;
        }
    }
}

} // namespace
} // namespace kv
