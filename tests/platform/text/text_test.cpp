#include "platform/bitmap/Bitmap.h"
#include "platform/text/Fonts.h"
#include "platform/text/TextField.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

bool haveFonts() {
    auto arial = resolveFont("Arial");
    auto verdana = resolveFont("Verdana Bold");
    return arial && arial->family == "Liberation Sans" && verdana && verdana->family == "DejaVu Sans";
}

TextFormat format(const char* face, double size, TextAlign align = TextAlign::Left) {
    TextFormat f;
    f.face = face;
    f.size = size;
    f.colour = 0xFFFFFF;
    f.align = align;
    return f;
}

// The columns that hold any ink.
std::pair<int, int> inkColumns(const Bitmap& b) {
    int left = b.width(), right = -1;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (b.getPixel32(x, y) >> 24) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

TEST(Fonts, FaceNamesResolveToTheirStandIns) {
    KV_REQUIRE_COMPONENT(haveFonts(), "fonts-liberation and fonts-dejavu-core");
    struct Case {
        const char* face;
        bool bold;
        const char* family;
        bool boldResult;
    };
    const Case cases[] = {
        {"Arial", false, "Liberation Sans", false},
        {"arial", true, "Liberation Sans", true},
        {"Verdana Bold", false, "DejaVu Sans", true},
        {"Verdana", false, "DejaVu Sans", false},
    };
    for (const Case& c : cases) {
        auto info = resolveFont(c.face, c.bold);
        ASSERT_TRUE(info) << c.face;
        EXPECT_EQ(info->family, c.family) << c.face;
        EXPECT_EQ(info->bold, c.boldResult) << c.face;
        EXPECT_TRUE(std::filesystem::exists(info->file)) << info->file;
    }
    // An unknown face still draws, with whatever the system offers.
    auto fallback = resolveFont("No Such Face Anywhere");
    ASSERT_TRUE(fallback);
    EXPECT_FALSE(fallback->family.empty());
}

TEST(Text, WidthGrowsWithTheStringAndScalesWithSize) {
    KV_REQUIRE_COMPONENT(haveFonts(), "fonts-liberation");
    TextFormat f = format("Arial", 52);
    double previous = 0;
    for (const char* s : {"W", "Wi", "Wid", "Widt", "Width"}) {
        double w = textWidth(f, s);
        EXPECT_GT(w, previous) << s;
        previous = w;
    }
    EXPECT_GT(textWidth(f, " "), 0);
    // The advance of a character between bars, as the bitmap font measures it.
    EXPECT_NEAR(textWidth(f, "|a|") - textWidth(f, "||"), textWidth(f, "a"), 0.01);
    EXPECT_NEAR(textWidth(format("Arial", 26), "Width"), previous / 2, 0.01);
    TextField field(f);
    field.setText("Width");
    EXPECT_NEAR(field.textWidth(), previous, 1e-9);
    EXPECT_GT(field.textHeight(), 52);
    EXPECT_LT(field.textHeight(), 52 * 1.4);
}

TEST(Text, WordWrapInANarrowBoxMakesMoreLines) {
    KV_REQUIRE_COMPONENT(haveFonts(), "fonts-dejavu-core");
    TextField field(format("Verdana Bold", 35, TextAlign::Centre));
    field.setText("Joystick mode");
    ASSERT_EQ(field.numLines(), 1);
    double oneLine = field.textHeight();
    field.setWordWrap(true);
    field.setWidth(180);
    ASSERT_EQ(field.numLines(), 2);
    EXPECT_EQ(field.lineText(0), "Joystick");
    EXPECT_EQ(field.lineText(1), "mode");
    EXPECT_NEAR(field.textHeight(), 2 * oneLine, 1e-9);
    for (int i = 0; i < field.numLines(); ++i) EXPECT_LE(field.lineMetrics(i).width, 180);

    field.setText("Supercalifragilistic"); // one word wider than the box: broken between letters
    EXPECT_GT(field.numLines(), 1);
    for (int i = 0; i < field.numLines(); ++i) EXPECT_LE(field.lineMetrics(i).width, 180);
    field.setText("a\n\nb");
    EXPECT_EQ(field.numLines(), 3);
}

TEST(Text, CentredTextIsCentredInItsBox) {
    KV_REQUIRE_COMPONENT(haveFonts(), "fonts-dejavu-core");
    TextField field(format("Verdana Bold", 20, TextAlign::Centre));
    field.setWidth(200);
    field.setWordWrap(true);
    field.setText("Move controls");
    ASSERT_EQ(field.numLines(), 1);
    LineMetrics lm = field.lineMetrics(0);
    EXPECT_NEAR(lm.x, (200 - lm.width) / 2, 1e-9);
    Bitmap b(200, 40);
    field.drawAt(b, 0, 5);
    auto [left, right] = inkColumns(b);
    ASSERT_LT(left, right);
    EXPECT_NEAR(left + right + 1, 200, 4); // the ink sits as far from both sides

    field.setFormat(format("Verdana Bold", 20, TextAlign::Right));
    Bitmap r(200, 40);
    field.drawAt(r, 0, 5);
    EXPECT_GE(inkColumns(r).second, 195);
}

TEST(Text, GlyphRenderingHasGreyScaleInk) {
    KV_REQUIRE_COMPONENT(haveFonts(), "fonts-liberation");
    TextFormat f = format("Arial", 52);
    GlyphMetrics m = glyphMetrics(f, "A");
    EXPECT_GT(m.advance, 20);
    EXPECT_GT(m.ink.width, 20);
    EXPECT_LT(m.ink.y, -30); // capitals rise well above the baseline
    TextField field(f);
    field.setText("A");
    Bitmap b(static_cast<int>(m.advance + 12), static_cast<int>(field.textHeight() + 12));
    field.drawAt(b, 6, 6);
    int opaque = 0, partial = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            uint32_t p = b.getPixel32(x, y);
            uint32_t a = p >> 24;
            if (a == 0) continue;
            (a == 255 ? opaque : partial)++;
            // No sub-pixel colour fringes: every inked texel is the text colour.
            ASSERT_EQ(p & 0xFFFFFF, 0xFFFFFFu) << x << "," << y;
        }
    EXPECT_GT(opaque, 100);
    EXPECT_GT(partial, 20);
    TextField space(f);
    space.setText(" ");
    Bitmap blank(40, 80);
    space.drawAt(blank, 6, 6);
    EXPECT_EQ(blank, Bitmap(40, 80));
}

TEST(Text, EmptyAndMalformedTextIsHarmless) {
    KV_REQUIRE_COMPONENT(haveFonts(), "fonts-liberation");
    TextField field(format("Arial", 20));
    field.setText("");
    EXPECT_EQ(field.numLines(), 0);
    EXPECT_EQ(field.textWidth(), 0);
    EXPECT_EQ(field.textHeight(), 0);
    field.setText("ok \xFF\xC0 still");
    ASSERT_EQ(field.numLines(), 1);
    EXPECT_GT(field.textWidth(), textWidth(field.format(), "ok  still"));
    // The font must still work after the bad bytes.
    EXPECT_GT(textWidth(field.format(), "after"), 0);
    Bitmap b(200, 40);
    field.drawAt(b, 0, 0);
    EXPECT_NE(b, Bitmap(200, 40));
}

} // namespace
} // namespace kv
