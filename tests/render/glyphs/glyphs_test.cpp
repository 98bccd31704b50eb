/*
 * Checks the glyph pictures, the text drawn from them and the lines the game composes out of that
 * text. One font, rendered at size 52 and packed once, serves the suite, so sizes and advances
 * here scale by size / 52. Text lands in a QuadBatch as one quad per drawn character; the tests
 * for composed lines draw the expected text with drawText into a second batch and compare the two
 * quad by quad. The last test goes on to render a batch offscreen and reads its pixels back.
 */
#include "render/Glyphs.h"

#include "game/leaderboard/LeaderboardState.h"
#include "platform/display/GlRenderer.h"
#include "platform/display/GlTestContext.h"
#include "platform/display/Image.h"
#include "platform/display/Root.h"
#include "platform/display/QuadBatch.h"
#include "platform/text/TextField.h"
#include "render/Skins.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace kv {
namespace {

// The font is rendered and packed once for all tests of this file.
class GlyphsTest : public ::testing::Test {
protected:
    // The order counts: prepare() hands the glyph pictures over between startTextures() and
    // finishTextures(), and makeImages() comes last because the images refer to the finished
    // sheet.
    static void SetUpTestSuite() {
        textures = new Textures;
        glyphs = new Glyphs;
        textures->startTextures();
        glyphs->prepare(*textures);
        textures->finishTextures();
        glyphs->makeImages();
    }
    static void TearDownTestSuite() {
        delete glyphs;
        delete textures;
    }
    void SetUp() override { KV_REQUIRE_COMPONENT(TextField().hasFont(), "a font for \"Arial\""); }

    // Left edge of the glyph picture's origin (its pivot) for quad q.
    static double originX(const QuadBatch& batch, int q, double size) {
        // A quad starts at the picture's edge, a margin to the left of the origin. The margin is
        // in pixels of the size 52 picture, so at size 26 only half of it is added back.
        return batch.run().quads()[static_cast<size_t>(q)].x[0] + Glyphs::kMargin * size / 52;
    }
    // The cast keeps a byte above 127 from becoming a negative index where char is signed.
    static double advance(char c, double size) { return glyphs->chars[static_cast<unsigned char>(c)].w * size / 52; }

    static Textures* textures;
    static Glyphs* glyphs;
};
Textures* GlyphsTest::textures = nullptr;
Glyphs* GlyphsTest::glyphs = nullptr;

void expectSameQuads(const QuadBatch& got, const QuadBatch& want) {
    // Equal counts come first, since the loop indexes both batches by the same q. A failed ASSERT
    // leaves only this helper; the calling test runs on.
    ASSERT_EQ(got.numQuads(), want.numQuads());
    for (int q = 0; q < got.numQuads(); ++q) {
        const BatchQuad& a = got.run().quads()[static_cast<size_t>(q)];
        const BatchQuad& b = want.run().quads()[static_cast<size_t>(q)];
        for (int k = 0; k < 4; ++k) {
            ASSERT_FLOAT_EQ(a.x[k], b.x[k]) << "quad " << q;
            ASSERT_FLOAT_EQ(a.y[k], b.y[k]) << "quad " << q;
        }
        ASSERT_EQ(a.u0, b.u0) << "quad " << q;
        ASSERT_EQ(a.tint, b.tint) << "quad " << q;
        ASSERT_FLOAT_EQ(a.alpha, b.alpha) << "quad " << q;
    }
}

TEST_F(GlyphsTest, GlyphsFollowTheAdvanceRule) {
    TextFormat format;
    format.face = "Arial";
    format.size = 52;
    const double bars = textWidth(format, "||");
    const int margins = 2 * Glyphs::kMargin;
    EXPECT_GT(glyphs->chars_lh, 40);
    for (int c = Glyphs::kFirst; c <= Glyphs::kLast; ++c) {
        const Char& glyph = glyphs->chars[static_cast<size_t>(c)];
        const std::string ch(1, static_cast<char>(c));
        // Setting the character between two bars and taking the bars' own width away leaves its
        // advance, for a space as well.
        const double a = textWidth(format, "|" + ch + "|") - bars;
        // The 12 is whole, so this is the advance rounded up, and one more for a space: 14.3 gives
        // 27 - 12 = 15, or 27 - 11 = 16 for a space.
        EXPECT_EQ(glyph.w, std::ceil(a + 12) - (c == ' ' ? 11 : 12)) << "code " << c;
        ASSERT_TRUE(glyph.ii);
        EXPECT_EQ(glyph.ii->texture().width(), std::ceil(a + margins));
        EXPECT_EQ(glyph.ii->texture().height(), std::ceil(glyphs->chars_lh + margins));
        EXPECT_EQ(glyph.ii->texture().texture(), textures->sprite_textures[0]);
    }
    EXPECT_FALSE(glyphs->chars[31].t);
    EXPECT_FALSE(glyphs->chars[127].t);
}

TEST_F(GlyphsTest, TextIsOneQuadPerCharacterAndSkipsOthersWithoutAGap) {
    QuadBatch plain, accented;
    const TextSize a = glyphs->drawText("ab", plain, 10, 20, 26, 0x123456, 0.5);
    // The bytes C3 A9, an accented letter in UTF-8, and the tab must add neither a quad nor any
    // width, so five bytes draw just as "ab" does.
    const TextSize b = glyphs->drawText("a\xC3\xA9\tb", accented, 10, 20, 26, 0x123456, 0.5);
    EXPECT_EQ(plain.numQuads(), 2);
    expectSameQuads(accented, plain);
    EXPECT_DOUBLE_EQ(a.w, b.w);
    EXPECT_DOUBLE_EQ(a.w, advance('a', 26) + advance('b', 26));
    EXPECT_DOUBLE_EQ(a.h, glyphs->chars_lh / 2);

    const BatchQuad& q = plain.run().quads()[1];
    EXPECT_FLOAT_EQ(static_cast<float>(originX(plain, 1, 26)), static_cast<float>(10 + advance('a', 26)));
    EXPECT_FLOAT_EQ(q.y[0] + Glyphs::kMargin / 2.0f, 20);
    // Only the low 24 bits hold the colour asked for; the top byte is left out of the comparison.
    EXPECT_EQ(q.tint & 0xFFFFFF, 0x123456u);
    EXPECT_FLOAT_EQ(q.alpha, 0.5f);
}

// The bar of an "I": white ink in the middle, a dark soft edge beside it within the margin,
// nothing at the picture's border.
TEST_F(GlyphsTest, EachGlyphCarriesADarkOutlineInsideItsMargin) {
    // A set of its own, never finished, so that the glyph's bitmap can be read as prepare() left
    // it.
    Textures fresh;
    fresh.startTextures();
    Glyphs unpacked;
    unpacked.prepare(fresh);
    const Bitmap& bm = *unpacked.chars['I'].t->bm;
    const int y = bm.height() / 2;
    auto white = [&](int x) {
        const uint32_t p = bm.getPixel32(x, y);
        return (p >> 24) >= 0xF0 && (p & 0xFF) >= 0xF0;
    };
    // Walks in from the left to the first white pixel; a row without ink ends at the width, which
    // the next check catches.
    int left = 0;
    while (left < bm.width() && !white(left)) ++left;
    ASSERT_LT(left, bm.width()) << "no white ink on the middle row";
    // Keeps left - 2, read below, from falling outside the picture.
    ASSERT_GE(left, 2);
    const uint32_t beside = bm.getPixel32(left - 2, y);
    EXPECT_GT(beside >> 24, 0x60u) << "the outline is there";
    EXPECT_LT(beside & 0xFF, 0x80u) << "and dark";
    EXPECT_EQ(bm.getPixel32(0, y) >> 24, 0u);
    EXPECT_EQ(bm.getPixel32(bm.width() - 1, y) >> 24, 0u);
}

TEST_F(GlyphsTest, CentredAndRightAlignedText) {
    QuadBatch left, centred, right;
    const double w = glyphs->drawText("Hello", left, 100, 0, 20).w;
    // The last argument picks the alignment: 0 starts the text at x, 1 centres it there and 2 ends
    // it there.
    glyphs->drawText("Hello", centred, 100, 0, 20, 0, 1, 1);
    glyphs->drawText("Hello", right, 100, 0, 20, 0, 1, 2);
    EXPECT_NEAR(originX(left, 0, 20), 100, 1e-4);
    EXPECT_NEAR(originX(centred, 0, 20), 100 - w / 2, 1e-4);
    EXPECT_NEAR(originX(right, 0, 20), 100 - w, 1e-4);
    // The last letter's origin plus its advance must meet x, so the whole text ends at 100.
    EXPECT_NEAR(originX(right, right.numQuads() - 1, 20) + advance('o', 20), 100, 1e-4);
}

TEST_F(GlyphsTest, EmptyTextAddsNothing) {
    QuadBatch batch;
    const TextSize size = glyphs->drawText("", batch, 0, 0, 11);
    EXPECT_EQ(batch.numQuads(), 0);
    EXPECT_EQ(size.w, 0);
    EXPECT_DOUBLE_EQ(size.h, glyphs->chars_lh * 11 / 52);
}

TEST_F(GlyphsTest, WidthLimitCutsBeforeTheCharacterThatReachesIt) {
    const std::string name(40, 'W');
    QuadBatch batch;
    const TextSize size = glyphs->drawText(name, batch, 0, 0, 11, 0, 1, 0, 125);
    const int drawn = batch.numQuads();
    ASSERT_GT(drawn, 3);
    ASSERT_LT(drawn, 40);
    EXPECT_LT(size.w, 125);
    // One more letter would have reached the limit, so the cut came no earlier than it had to.
    EXPECT_GE(size.w + advance('W', 11), 125);
    EXPECT_NEAR(size.w, drawn * advance('W', 11), 1e-9);
}

TEST_F(GlyphsTest, LengthLinesWaitForARankAndUseThePlayersLanguage) {
    QuadBatch batch;
    bool wumsts = true;
    // The numbers are length, rank and player count; a rank of 0 means none is known yet, even
    // with 500 players.
    EXPECT_FALSE(drawLengthLines(*glyphs, batch, wumsts, "en", 25, 0, 0));
    EXPECT_FALSE(drawLengthLines(*glyphs, batch, wumsts, "en", 25, 0, 500));
    EXPECT_TRUE(wumsts) << "the request stays pending until a rank is known";
    EXPECT_EQ(batch.numQuads(), 0);

    struct Case {
        const char* lang;
        const char* line1;
        const char* line2;
    };
    const Case cases[] = {
        {"en", "Your length: 1234", "Your rank: 488 of 500"},
        {"xx", "Your length: 1234", "Your rank: 488 of 500"},
        {"de", "Deine Lange: 1234", "Dein rang: 488 von 500"},
        {"es", "Tu longitud: 1234", "Tu rango: 488 de 500"},
        {"fr", "Votre longueur: 1234", "Ton rang: 488 de 500"},
        {"pt", "Seu comprimento: 1234", "Seu classificacao: 488 do 500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        wumsts = true;
        // Left in the batch on purpose: the lines must replace what was there, or the quad counts
        // would differ.
        glyphs->drawText("stale", batch, 0, 0);
        ASSERT_TRUE(drawLengthLines(*glyphs, batch, wumsts, c.lang, 1234, 488, 500));
        EXPECT_FALSE(wumsts);
        QuadBatch want;
        glyphs->drawText(c.line1, want, 4, -36, 14, 0xFFFFFF, 1, 0);
        glyphs->drawText(c.line2, want, 4, -18, 12, 0xFFFFFF, 0.6, 0);
        expectSameQuads(batch, want);
    }
    // The last case cleared the request, so even a known rank draws nothing.
    EXPECT_FALSE(drawLengthLines(*glyphs, batch, wumsts, "en", 1, 1, 1)) << "nothing asked for";
}

TEST_F(GlyphsTest, LeaderboardLinesInPaletteColours) {
    Skins skins;
    LeaderLine lines[2];
    // This name is far too wide for the 125 units it may take, so the width limit is put to use
    // here.
    lines[0] = {"#1", "A very long made-up player name indeed", "29653", 7, 0.9};
    lines[1] = {"#2", "me", "1388", 3, 1};
    QuadBatch batch;
    glyphs->drawText("stale", batch, 0, 0);
    drawLeaderboardLines(*glyphs, batch, lines, skins);

    QuadBatch want;
    for (int n = 0; n < 2; ++n) {
        const LeaderLine& l = lines[n];
        const double y = 5 + 14 * n;
        // The quads are compared in order, so place, name and score must be drawn in this
        // sequence, row by row.
        glyphs->drawText(l.place, want, -28, y, 11, skins.colour(l.cv), l.alpha, 0);
        glyphs->drawText(l.name, want, 0, y, 11, skins.colour(l.cv), l.alpha, 0, 125);
        glyphs->drawText(l.score, want, 173, y, 11, skins.colour(l.cv), l.alpha, 2);
    }
    expectSameQuads(batch, want);
    // A fixed value for colour 7, since both batches above take their colours from the same skins.
    EXPECT_EQ(batch.run().quads().front().tint & 0xFFFFFF, 0xFF4040u);
}

TEST_F(GlyphsTest, EndLinesAreWhiteAndCentred) {
    QuadBatch batch, want;
    drawEndLine(*glyphs, batch, "Your final length was 10!", -121, 24, 1);
    glyphs->drawText("Your final length was 10!", want, 0, -121, 24, 0xFFFFFF, 1, 1);
    expectSameQuads(batch, want);
}

// A dim end-of-match line shows as dim as its alpha says: white at alpha 0.2 over the black the
// screen is cleared to comes out at a fifth of full brightness.
TEST_F(GlyphsTest, ADimEndLineIsDrawnDim) {
    constexpr int kW = 320, kH = 48;
    // Declared before the renderer, so the context is still there when the renderer is destroyed.
    GlTestContext context(kW, kH);
    KV_REQUIRE_COMPONENT(context.ok(), "offscreen GL ES 2 context (" + context.error() + ")");
    GlRenderer renderer;
    ASSERT_TRUE(renderer.init());
    Root root(kW, kH);
    auto batch = std::make_shared<QuadBatch>();
    // The end line is centred on the batch's own x = 0, so the batch is moved to the middle of the
    // screen.
    batch->x = kW / 2.0;
    root.addChild(batch);
    drawEndLine(*glyphs, *batch, "Your best length was 1234", 8, 24, 0.2);
    renderer.render(root, kW, kH);
    const std::vector<uint8_t> pixels = renderer.readPixels(kW, kH);
    uint8_t most = 0;
    // One channel of each four-byte pixel is enough for white text on black.
    for (size_t i = 0; i < pixels.size(); i += 4) most = std::max(most, pixels[i]);
    // Expects about 51, from 43 to 59. Alpha applied twice would give 0.04 * 255, about 10, and
    // fail.
    EXPECT_NEAR(most, 0.2 * 255, 8) << "the brightest pixel of the line";
}

} // namespace
} // namespace kv
