#include "platform/bitmap/ClipPlacement.h"
#include "platform/core/Random.h"
#include "platform/core/RandomUtil.h"
#include "platform/display/Texture.h"
#include "platform/svg/SvgPicture.h"
#include "platform/text/TextField.h"
#include "render/Glyphs.h"
#include "render/ImageState.h"
#include "render/Textures.h"
#include "render/art/Art.h"
#include "render/art/Assets.h"
#include "render/art/Atlas.h"
#include "render/art/Captions.h"
#include "render/art/Pictures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

namespace kv {
namespace {

struct Size {
    int w = 0, h = 0;
};

// The whole art made once for this file, as at start-up, with every bitmap's size noted before
// packing releases it.
class Art : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        random = new Random(3);
        pick = new RandomUtil(*random);
        t = new Textures;
        glyphs = new Glyphs;
        images = new ImageState;
        sizes = new std::map<const PreparedTexture*, Size>;
        prepareArt(*t, *glyphs, "en", *pick);
        for (const TextureRecord& r : t->textures) (*sizes)[r.get()] = {r->bm->width(), r->bm->height()};
        t->finishTextures();
        glyphs->makeImages();
        makeArtImages(*images, *t, *pick);
    }
    static void TearDownTestSuite() {
        delete sizes;
        delete images;
        delete glyphs;
        delete t;
        delete pick;
        delete random;
    }

    // The placed texels of a record, read back from its sheet's upload pixels.
    static Bitmap placed(const TextureRecord& r) {
        const Texture& sheet = *t->sprite_textures[static_cast<size_t>(r->sheet)];
        const std::vector<uint8_t>& rgba = sheet.pixels();
        Bitmap out(r->r.width, r->r.height);
        std::span<uint32_t> words = out.premultiplied();
        for (int y = 0; y < r->r.height; ++y) {
            for (int x = 0; x < r->r.width; ++x) {
                const uint8_t* p = &rgba[(static_cast<size_t>(r->r.y + y) * sheet.width() + r->r.x + x) * 4];
                words[static_cast<size_t>(y * r->r.width + x)] =
                    uint32_t{p[3]} << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
            }
        }
        return out;
    }
    // Size of a built-in picture through the clip path: its bounds plus a margin, scaled.
    static Size clipSize(const char* name, double scale) {
        const auto svg = SvgPicture::load(test::sourceAssets() / (std::string(name) + ".svg"));
        if (!svg) return {0, 0}; // no source: every size check then fails
        const ClipPlacement p = placeClip(svg->paintedBounds(), scale);
        return {p.width, p.height};
    }

    static Random* random;
    static RandomUtil* pick;
    static Textures* t;
    static Glyphs* glyphs;
    static ImageState* images;
    static std::map<const PreparedTexture*, Size>* sizes;
};

Random* Art::random = nullptr;
RandomUtil* Art::pick = nullptr;
Textures* Art::t = nullptr;
Glyphs* Art::glyphs = nullptr;
ImageState* Art::images = nullptr;
std::map<const PreparedTexture*, Size>* Art::sizes = nullptr;

TEST_F(Art, EveryTextureHasItsSizeSheetAndInset) {
    struct Case {
        const char* name;
        TextureRecord r;
        Size size;
        int sheet, inset;
    };
    const Case cases[] = {
        {"logo", t->logo_t, clipSize("lowgo", 1), 1, 0},
        {"changeskin", t->changeskin_t, clipSize("chaynge", 1), 0, 0},
        {"gamecenter", t->gamecenter_t, clipSize("game_center", 1), 0, 0},
        {"playoffline", t->playoffline_t, clipSize("playoffline", 0.35), 0, 0},
        {"settings", t->settings_t, {265, 171}, 0, 0},
        {"sbg", t->sbg_t, {32, 32}, 0, 4},
        {"sfa", t->sfa_t, {kModeTileWidth, kModeTileHeight}, 1, 0},
        {"sff", t->sff_t, {kModeTileWidth, kModeTileHeight}, 1, 0},
        {"sfj", t->sfj_t, {kModeTileWidth, kModeTileHeight}, 1, 0},
        // A picture with a glow or shadow has room for all of it on every side: the drawing's own
        // clear edge, widened where the glow reaches further.
        {"arrow", t->arrow_t, {84 + 2 * 14, 84 + 2 * 14}, 0, 0},
        {"next", t->next_t, {128, 128}, 0, 0},
        {"lbg", t->lbg_t, {512, 512}, 0, 1},
        {"border", t->border_t, {64, 16}, 0, 2},
        {"ksmc", t->ksmc_t, {99, 99}, 0, 0},
        {"eye", t->eye_t, {32, 32}, 0, 0},
        {"sest", t->sest_t, {105, 88}, 0, 0},
        {"acbulb", t->acbulb_t, {64, 64}, 0, 0},
        {"cdbulb", t->cdbulb_t, {84 + 2 * 21, 84 + 2 * 21}, 0, 0},
        {"bulb37", t->bulb37_t, {170 + 2 * 4, 170 + 2 * 4}, 0, 0},
        {"bulb39", t->bulb39_t, {170, 170}, 0, 0},
        {"bulb42", t->bulb42_t, {170 + 2 * 4, 170 + 2 * 4}, 0, 0},
        {"antenna_segment", t->antenna_segment_t, {54, 20}, 0, 1},
        {"bgp", t->bgp_t, {520, 520}, 0, 1},
        {"minimap", t->minimap_t, {94 + 2, 94 + 2}, 0, 0},
        {"boost", t->boost_t, {300, 300}, 0, 0},
        {"joystick_bg", t->joystick_bg_t, {168 + 2 * 2, 168 + 2 * 2}, 0, 0},
        {"joystick", t->joystick_t, {128 + 2 * 6, 128 + 2 * 6}, 0, 0},
        {"flippa", t->flippa_t, {120 + 166, 56 + 41}, 0, 0},
        {"alert", t->alert_t, {84 + 2 * 10, 84 + 2 * 10}, 0, 0},
        {"myloc", t->myloc_t, {10, 10}, 0, 0},
        {"connect_spinner", t->connect_spinner_t, {170, 170}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.r);
        EXPECT_EQ((*sizes)[c.r.get()].w, c.size.w);
        EXPECT_EQ((*sizes)[c.r.get()].h, c.size.h);
        EXPECT_EQ(c.r->sheet, c.sheet);
        EXPECT_EQ(c.r->inset.value_or(0), c.inset);
        EXPECT_EQ(c.r->texture.width(), c.size.w - 2 * c.inset);
        EXPECT_EQ(c.r->texture.height(), c.size.h - 2 * c.inset);
    }
    ASSERT_EQ(t->kmc_ts.size(), 29u);
    ASSERT_EQ(t->kmc_add_ts.size(), 29u);
    ASSERT_EQ(t->food_ts.size(), 29u);
    for (int i = 0; i < 29; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(t->kmc_ts[static_cast<size_t>(i)]->texture.width(), 64);
        EXPECT_EQ(t->kmc_add_ts[static_cast<size_t>(i)]->texture.width(), 64 + 2 * 37);
        EXPECT_EQ(t->kmc_add_ts[static_cast<size_t>(i)]->texture.height(), 64 + 2 * 37);
        EXPECT_EQ(t->food_ts[static_cast<size_t>(i)]->texture.width(), 64);
    }
}

TEST_F(Art, EverythingFitsItsSheetWithoutOverlap) {
    ASSERT_EQ(t->sprite_textures.size(), 2u);
    int onSheet1 = 0;
    for (size_t i = 0; i < t->textures.size(); ++i) {
        const PreparedTexture& a = *t->textures[i];
        ASSERT_TRUE(a.texture.texture()) << "record " << i << " was dropped";
        EXPECT_EQ(a.texture.texture(), t->sprite_textures[static_cast<size_t>(a.sheet)]);
        EXPECT_EQ(a.r.width, (*sizes)[&a].w);
        if (a.sheet == 1) ++onSheet1;
        for (size_t j = 0; j < i; ++j) {
            const PreparedTexture& b = *t->textures[j];
            if (a.sheet != b.sheet) continue;
            const bool apart = a.r.x + a.r.width <= b.r.x || b.r.x + b.r.width <= a.r.x ||
                               a.r.y + a.r.height <= b.r.y || b.r.y + b.r.height <= a.r.y;
            EXPECT_TRUE(apart) << "records " << i << " and " << j << " overlap";
        }
    }
    EXPECT_EQ(onSheet1, 4); // the logo and the three control-mode pictures
}

TEST_F(Art, ShadowRingFollowsItsRadiusPerTexel) {
    struct Case {
        int x, y;
        uint32_t alpha;
    };
    // In the 110-texel square: d = distance from (55, 60) minus 29; alpha = trunc(255 × (1 −
    // min(1, |d| / 20))). The picture keeps the square's texels from (6, 11) on.
    const Case cases[] = {{84, 60, 255}, {55, 60, 0}, {94, 60, 127}, {55, 27, 204}, {6, 11, 0}, {26, 60, 255}};
    const Bitmap ring = shadowRing();
    ASSERT_EQ(ring.width(), 99);
    ASSERT_EQ(ring.height(), 99);
    const Bitmap packed = placed(t->ksmc_t);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        const int x = c.x - 6, y = c.y - 11;
        EXPECT_EQ(ring.getPixel32(x, y) >> 24, c.alpha);
        EXPECT_EQ(ring.getPixel32(x, y) & 0xFFFFFF, 0u); // black
        EXPECT_EQ(packed.getPixel32(x, y), ring.getPixel32(x, y));
    }
    // What is cut off of the square is clear.
    for (int y = 0; y < 110; ++y)
        for (int x = 0; x < 110; ++x) {
            if (x >= 6 && x < 105 && y >= 11 && y < 110) continue;
            ASSERT_GE(std::abs(std::hypot(x - 55.0, y - 60.0) - 29), 20) << x << "," << y;
        }
}

// Shadows leave out what the body image above them covers (drawShadow): that must be opaque in
// every colour's frame, also a level down the mipmaps, where a sheet texel averages four.
TEST_F(Art, BodyFramesAreOpaqueWithinTheirCoverRadius) {
    double least = 1e9;
    for (int c = 0; c < 29; ++c) {
        const Bitmap body = placed(t->kmc_ts[static_cast<size_t>(c)]);
        ASSERT_EQ(body.width(), 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if (body.getPixel32(x, y) >> 24 != 0xFF) least = std::min(least, std::hypot(x + 0.5 - 32, y + 0.5 - 32));
    }
    EXPECT_GE(least, kBodyCoverRadius + 3) << "a texel short of opaque at " << least;
}

TEST_F(Art, MinimapPaintsOnlyItsDisc) {
    const Bitmap disc = minimapDisc();
    for (int y = 0; y < 94; ++y) {
        for (int x = 0; x < 94; ++x) {
            const double d = std::hypot(x + 0.5 - 47, y + 0.5 - 47);
            const uint32_t alpha = disc.getPixel32(x, y) >> 24;
            if (d > 38) {
                ASSERT_EQ(alpha, 0u) << x << "," << y;
            }
            if (d < 36) {
                ASSERT_EQ(alpha, 255u) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(disc.getPixel32(70, 24), 0xFF50535Bu); // above right
    EXPECT_EQ(disc.getPixel32(24, 70), 0xFF50535Bu); // below left
    EXPECT_EQ(disc.getPixel32(24, 24), 0xFF303238u);
    EXPECT_EQ(disc.getPixel32(70, 70), 0xFF303238u);

    // With its shadow, in a unit more room on every side: outside the disc there is only black,
    // most of it below.
    const Bitmap shaded = minimap();
    ASSERT_EQ(shaded.width(), 94 + 2);
    const double mid = 1 + 47;
    for (int y = 0; y < shaded.height(); ++y) {
        for (int x = 0; x < shaded.width(); ++x) {
            if (std::hypot(x + 0.5 - mid, y + 0.5 - mid) > 38) {
                ASSERT_EQ(shaded.getPixel32(x, y) & 0xFFFFFF, 0u) << x << "," << y;
            }
        }
    }
    EXPECT_GT(shaded.getPixel32(48, 48 + 39) >> 24, shaded.getPixel32(48, 48 - 39) >> 24);
}

TEST(ArtCaptions, FollowTheLanguageWithEnglishForAnyOther) {
    struct Case {
        Caption which;
        const char* lang;
        std::string_view text;
    };
    const Case cases[] = {
        {Caption::ArrowMode, "en", "Arrow mode"},         {Caption::ArrowMode, "de", "Pfeil-Modus"},
        {Caption::ClassicMode, "es", "el modo clásico"},  {Caption::JoystickMode, "fr", "manche à balai"},
        {Caption::JoystickMode, "pt", "modo joystick"},   {Caption::MoveControls, "fr", "Déplacer les contrôleurs"},
        {Caption::MoveControls, "it", "Move controls"},   {Caption::ClassicMode, "", "Classic mode"},
        {Caption::ArrowMode, "DE", "Arrow mode"}, // the controller passes lower-case codes
    };
    for (const Case& c : cases) EXPECT_EQ(caption(c.which, c.lang), c.text) << c.lang;
}

// Texels where the captioned picture differs from the bare one, each checked to lie where the
// picture itself (placed at (px, py)) is transparent.
int captionTexelsClearOf(const Bitmap& picture, int px, int py, const Bitmap& captioned, const Bitmap& bare,
                         const std::string& what) {
    int differing = 0;
    for (int y = 0; y < captioned.height(); ++y) {
        for (int x = 0; x < captioned.width(); ++x) {
            if (captioned.getPixel32(x, y) == bare.getPixel32(x, y)) continue;
            ++differing;
            EXPECT_EQ(picture.getPixel32(x - px, y - py) >> 24, 0u) << what << ": the caption covers the picture at " << x
                                                                     << "," << y;
            if (picture.getPixel32(x - px, y - py) >> 24) return differing; // one report is enough
        }
    }
    return differing;
}

// The lowest row where two bitmaps of one size differ; -1 where they are the same.
int lowestDifference(const Bitmap& a, const Bitmap& b) {
    for (int y = a.height() - 1; y >= 0; --y)
        for (int x = 0; x < a.width(); ++x)
            if (a.getPixel32(x, y) != b.getPixel32(x, y)) return y;
    return -1;
}

// The highest row where two bitmaps of one size differ; the height where they are the same.
int highestDifference(const Bitmap& a, const Bitmap& b) {
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.getPixel32(x, y) != b.getPixel32(x, y)) return y;
    return a.height();
}

// In every language each caption stays below its tile's picture, and within its band: no line
// is cut at its edges.
TEST(ArtCaptions, StayClearOfTheirPicturesInEveryLanguage) {
    KV_REQUIRE_COMPONENT(TextField().hasFont(), "a font for \"Verdana Bold\"");
    const std::pair<const char*, Caption> modes[] = {{"snake_follows_arrow", Caption::ArrowMode},
                                                     {"snake_follows_finger", Caption::ClassicMode},
                                                     {"snake_follows_joystick", Caption::JoystickMode}};
    const Bitmap flippa = embeddedBitmap("flippa");
    const Bitmap panel = controlModePicture(Bitmap(), Bitmap());
    for (const char* lang : {"en", "de", "es", "fr", "pt"}) {
        for (const auto& [name, which] : modes) {
            const Bitmap picture = embeddedBitmap(name);
            ASSERT_FALSE(picture.empty());
            const std::string text(caption(which, lang));
            const Bitmap words = modeCaption(text);
            const Bitmap blank(words.width(), words.height());
            EXPECT_GT(highestDifference(words, blank), 0) << text << ": cut at the top";
            EXPECT_LT(lowestDifference(words, blank), words.height() - 1) << text << ": cut at the bottom";
            const Bitmap bare = controlModePicture(picture, Bitmap());
            const Bitmap captioned = controlModePicture(picture, words);
            EXPECT_GT(highestDifference(captioned, bare), lowestDifference(bare, panel)) << text;
        }
        const std::string text(caption(Caption::MoveControls, lang));
        EXPECT_GT(captionTexelsClearOf(flippa, 83, 41, moveControlsPicture(flippa, text),
                                       moveControlsPicture(flippa, ""), text),
                  50)
            << text;
    }
}

// The pictures are drawn on several threads: the sheets must still come out the same texel for
// texel, with the same layout, every time the same seed starts the game.
TEST_F(Art, SheetsAreTheSameEveryTimeWhateverTheThreadsDo) {
    Random again(3);
    RandomUtil pickAgain(again);
    Textures second;
    Glyphs glyphsAgain;
    prepareArt(second, glyphsAgain, "en", pickAgain);
    second.finishTextures();
    ASSERT_EQ(second.sprite_textures.size(), t->sprite_textures.size());
    for (size_t s = 0; s < second.sprite_textures.size(); ++s) {
        EXPECT_TRUE(second.sprite_textures[s]->pixels() == t->sprite_textures[s]->pixels()) << "sheet " << s;
    }
    ASSERT_EQ(second.textures.size(), t->textures.size());
    for (size_t i = 0; i < second.textures.size(); ++i) {
        EXPECT_EQ(second.textures[i]->r.x, t->textures[i]->r.x) << i;
        EXPECT_EQ(second.textures[i]->r.y, t->textures[i]->r.y) << i;
    }
}

TEST_F(Art, ImageNodesHaveTheirPivotsBlendModesAndRestingLooks) {
    struct Case {
        const char* name;
        const Image* image;
        double px, py;
        BlendMode blend;
        double scale, alpha;
    };
    const ImageState& s = *images;
    const Case cases[] = {
        // Pivots of pictures with room for a glow stay on the same point of the drawing.
        {"arrow", s.arrow_ii.get(), 14 + 1, 14 + 42, BlendMode::Normal, 1, 1},
        {"arrow_add", s.arrow_add_ii.get(), 14 + 1, 14 + 42, BlendMode::Add, 1, 1},
        {"border", s.border_ii.get(), 0, 6, BlendMode::Normal, 1, 1},
        {"eye", s.eye_ii.get(), 16, 16, BlendMode::Normal, 1, 1},
        {"sest", s.sest_ii.get(), 0.266666 * 105, 44, BlendMode::Normal, 1, 1},
        {"acbulb", s.acbulb_ii.get(), 32, 32, BlendMode::Normal, 1, 1},
        {"cdbulb", s.cdbulb_ii.get(), 21 + 21, 21 + 42, BlendMode::Normal, 1, 1},
        {"bulb37", s.bulb37_ii.get(), 4 + 17, 4 + 85, BlendMode::Normal, 1, 1},
        {"bulb39", s.bulb39_ii.get(), 17, 85, BlendMode::Normal, 1, 1},
        {"bulb42", s.bulb42_ii.get(), 4 + 17, 4 + 85, BlendMode::Normal, 1, 1},
        {"antenna_segment", s.antenna_segment_ii.get(), 10.5, 9, BlendMode::Normal, 1, 1},
        {"ksmc", s.ksmc_ii.get(), 49, 44, BlendMode::Normal, 1, 1},
        {"body 5", s.body_ii.at(5).get(), 32, 32, BlendMode::Normal, 1, 1},
        {"glow 5", s.glow_ii.at(5).get(), 69, 69, BlendMode::Add, 1, 1},
        {"minimap", s.minimap_ii.get(), 1, 1, BlendMode::Normal, 1, 0.7},
        {"myloc", s.myloc_ii.get(), 5, 5, BlendMode::Normal, 1, 0.5},
        {"boost", s.boost_ii.get(), 150, 150, BlendMode::Normal, 0.4, 0.3},
        {"joystick_bg", s.joystick_bg_ii.get(), 86, 86, BlendMode::Normal, 0.7, 0.35},
        {"joystick", s.joystick_ii.get(), 70, 70, BlendMode::Normal, 0.375, 0.35},
        {"flippa", s.flippa_ii.get(), (120 + 166) / 2.0, 0, BlendMode::Normal, 0.4, 0.8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.image, nullptr);
        EXPECT_NEAR(c.image->pivotX, c.px, 1e-9);
        EXPECT_NEAR(c.image->pivotY, c.py, 1e-9);
        EXPECT_EQ(c.image->blendMode, c.blend);
        EXPECT_EQ(c.image->scaleX, c.scale);
        EXPECT_EQ(c.image->scaleY, c.scale);
        EXPECT_EQ(c.image->alpha, c.alpha);
    }
    EXPECT_EQ(s.antenna_width, 31);
    EXPECT_FALSE(s.minimap_ii->visible);
    EXPECT_FALSE(s.myloc_ii->visible);
    EXPECT_EQ(s.myloc_ii->x, 31337357);
    EXPECT_EQ(s.myloc_ii->y, 31337357);
    EXPECT_EQ(s.body_ii.size(), 29u);
    EXPECT_EQ(s.glow_ii.size(), 29u);
    ASSERT_EQ(s.food_ii.size(), 29u);
    for (const auto& food : s.food_ii) {
        EXPECT_EQ(food->blendMode, BlendMode::Add);
        EXPECT_EQ(food->pivotX, 32);
        EXPECT_EQ(food->pivotY, 32);
        EXPECT_EQ(food->rotation, std::floor(food->rotation));
        EXPECT_GE(food->rotation, 0);
        EXPECT_LE(food->rotation, 359);
    }
}

TEST_F(Art, BodyFramesFollowTheColourTable) {
    // Colour number → atlas frame.
    const int frames[29] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 10, 11, 12, 13, 14, 15,
                            16, 17, 18, 18, 19, 20, 21, 24, 22, 25, 23, 7};
    for (int c = 0; c < 29; ++c) EXPECT_EQ(bodyFrameOf(c), frames[c]) << c;

    const auto body = [](int c) { return placed(t->kmc_ts[static_cast<size_t>(c)]); };
    EXPECT_EQ(body(7), body(28));
    EXPECT_NE(body(19), body(20)); // one frame, different stars
    // Colour 10 is colour 1's frame with stars on its right-hand side only.
    const Bitmap one = body(1), ten = body(10);
    int changed = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            if (one.getPixel32(x, y) == ten.getPixel32(x, y)) continue;
            ++changed;
            EXPECT_GE(x, 44) << x << "," << y;
        }
    }
    EXPECT_GT(changed, 40);
}

TEST(ArtFood, EachColourPicksOneOfTheFivePatternsAnewAtEachStart) {
    std::vector<Bitmap> choices;
    for (const char* name : {"Blocks", "Blocks1", "Blocks2", "Blocks3", "Blocks4"}) {
        choices.push_back(foodPicture(embeddedBitmap(name)));
    }
    const auto picks = [&](uint64_t seed) {
        Random random(seed);
        RandomUtil pick(random);
        Textures t;
        prepareFood(t, pick);
        std::vector<int> out;
        for (const TextureRecord& r : t.food_ts) {
            int k = 0;
            while (k < 5 && *r->bm != choices[static_cast<size_t>(k)]) ++k;
            out.push_back(k);
        }
        return out;
    };
    const std::vector<int> first = picks(1), second = picks(2);
    ASSERT_EQ(first.size(), 29u);
    std::vector<bool> seen(6, false);
    for (int k : first) seen[static_cast<size_t>(k)] = true;
    EXPECT_FALSE(seen[5]) << "a food picture is none of the patterns";
    EXPECT_TRUE(seen[0] && seen[1] && seen[2] && seen[3] && seen[4]);
    EXPECT_NE(first, second);
}

} // namespace
} // namespace kv
