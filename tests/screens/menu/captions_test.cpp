/*
 * Tests the menu captions first as words, then as drawn texels. The words from caption() are
 * compared with a table of languages. For the drawing, each text goes through menuLabel() and
 * captionedButton() onto a clear bitmap, and painted() finds the rectangle of ink. That rectangle
 * is held against the caption's box from menuCaption(), turned from units around the button's
 * centre into texels.
 */
#include "platform/text/TextField.h"
#include "render/art/Captions.h"
#include "render/art/Pictures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace kv {

namespace {

constexpr Caption kMenuCaptions[] = {Caption::Play, Caption::ChangeSkin, Caption::Privacy, Caption::Settings};
constexpr const char* kLanguages[] = {"en", "de", "es", "fr", "pt"};

// The painted texels of a bitmap; empty when nothing is painted.
Rect painted(const Bitmap& bm) {
    // The bounds start inside out, so the first painted texel sets all four, and right stays -1 if
    // there is none.
    int left = bm.width(), top = bm.height(), right = -1, bottom = -1;
    for (int y = 0; y < bm.height(); ++y) {
        for (int x = 0; x < bm.width(); ++x) {
            // The top byte is the alpha, so even the faintest edge texel counts as painted.
            if ((bm.getPixel32(x, y) >> 24) == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return {};
    // Both edges are painted texels, hence the 1: ink from column 3 to column 7 is 5 wide.
    return {static_cast<double>(left), static_cast<double>(top), static_cast<double>(right - left + 1),
            static_cast<double>(bottom - top + 1)};
}

} // namespace

TEST(MenuCaptions, FollowTheLanguageWithEnglishForAnyOther) {
    struct Case {
        Caption which;
        const char* lang;
        std::string_view text;
    };
    // The "it" row is the fallback: a language without captions of its own gets the English word.
    const Case cases[] = {
        {Caption::Play, "en", "Play"},
        {Caption::Play, "de", "Spielen"},
        {Caption::Play, "es", "Jugar"},
        {Caption::Play, "fr", "Jouer"},
        {Caption::Play, "pt", "Jogar"},
        {Caption::ChangeSkin, "en", "Change skin"},
        {Caption::ChangeSkin, "de", "Skin ändern"},
        {Caption::ChangeSkin, "es", "Cambiar aspecto"},
        {Caption::ChangeSkin, "fr", "Changer de skin"},
        {Caption::ChangeSkin, "pt", "Trocar skin"},
        {Caption::Privacy, "en", "Privacy policy"},
        {Caption::Privacy, "de", "Datenschutz"},
        {Caption::Privacy, "fr", "Confidentialité"},
        {Caption::Settings, "en", "Settings"},
        {Caption::Settings, "de", "Einstellungen"},
        {Caption::Settings, "es", "Ajustes"},
        {Caption::Settings, "fr", "Paramètres"},
        {Caption::Settings, "pt", "Configurações"},
        {Caption::Settings, "it", "Settings"},
        {Caption::Play, "", "Play"},
    };
    for (const Case& c : cases) EXPECT_EQ(caption(c.which, c.lang), c.text) << c.lang;
}

// In every language, at one and two texels a unit, each label is drawn inside its button's
// caption box, and long words are set smaller to stay there rather than cut.
TEST(MenuCaptions, StayInsideTheirBoxInEveryLanguage) {
    KV_REQUIRE_COMPONENT(TextField().hasFont(), "a font for \"Verdana Bold\"");
    for (int scale : {1, 2}) {
        for (Caption which : kMenuCaptions) {
            const Rect box = menuCaption(which).box;
            for (const char* lang : kLanguages) {
                const std::string text(caption(which, lang));
                SCOPED_TRACE(text + " at " + std::to_string(scale));
                // A clear picture twice the box's size, so that anything outside the box shows.
                const int w = static_cast<int>(4 * (std::abs(box.x) + box.width)) * scale;
                // A box with y -10 and height 20 gives 4 * (10 + 20) = 120 texels at scale 1 and
                // 240 at scale 2. The box then covers rows 50 to 70 of the 120, with clear rows on
                // both sides to catch stray ink.
                const int h = static_cast<int>(4 * (std::abs(box.y) + box.height)) * scale;
                const Bitmap label = menuLabel(which, text, scale);
                const Rect ink = painted(captionedButton(Bitmap(w, h), label, which, scale));
                // painted() gives a zero rectangle for a blank picture, and the comparisons below
                // would mean nothing with it.
                ASSERT_GT(ink.width, 0);
                // The box is measured from the button's centre. With x -50, width 100 and scale 2
                // the picture is 1200 wide, so left is 600 - 100 = 500 and the right edge is 700.
                const double left = w / 2.0 + box.x * scale, top = h / 2.0 + box.y * scale;
                // The four edge checks allow one texel, since glyph edges need not fall on whole
                // texels.
                EXPECT_GE(ink.x, left - 1);
                EXPECT_GE(ink.y, top - 1);
                EXPECT_LE(ink.right(), left + box.width * scale + 1);
                EXPECT_LE(ink.bottom(), top + box.height * scale + 1);
                // Centred in the box, and filling it across or down.
                EXPECT_NEAR(ink.x + ink.width / 2, left + box.width * scale / 2, 2);
                EXPECT_NEAR(ink.y + ink.height / 2, top + box.height * scale / 2, 2);
                // A tiny label in the middle would pass every check above. Either measure is
                // enough, because a long word runs out of width first and a short one out of
                // height: in a 120 x 30 box at scale 1, ink over 40 wide or over 15 high passes.
                EXPECT_TRUE(ink.width > box.width * scale / 3 || ink.height > box.height * scale / 2);
            }
        }
    }
}

} // namespace kv
