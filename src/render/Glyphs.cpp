#include "render/Glyphs.h"

#include "game/leaderboard/LeaderboardState.h"
#include "platform/core/Log.h"
#include "platform/display/Color.h"
#include "platform/display/Image.h"
#include "platform/display/QuadBatch.h"
#include "platform/text/TextField.h"
#include "render/Skins.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace kv {

namespace {

bool printable(unsigned char c) { return c >= Glyphs::kFirst && c <= Glyphs::kLast; }

// A dark halo hugging the ink: nearly opaque next to it and fading out within the glyph's margin.
// At the HUD's small sizes it is a pixel or two wide, enough to part the text from a snake under
// it, and it leaves the text's look on the dark arena alone.
DropShadowFilter outline(int s) {
    DropShadowFilter f;
    f.distance = 0;
    f.colour = 0x000000;
    f.alpha = 1;
    f.blurX = f.blurY = 8.0 * s;
    f.strength = 6;
    f.quality = 2;
    return f;
}

} // namespace

// Drawn at the textures' scale: the font grows in texels, while every measure below stays in
// units at the font size chsz.
void Glyphs::prepare(Textures& textures) {
    const int s = textures.artScale;
    const int margin = kMargin * s;
    TextFormat format;
    format.face = "Arial";
    format.size = chsz * s;
    format.colour = kWhite;

    std::string all;
    for (int c = kFirst; c <= kLast; ++c) all += static_cast<char>(c);
    TextField field(format);
    if (!field.hasFont()) log::line("no font for the bitmap text: in-game text stays invisible");
    field.setText(all);
    const double lineTexels = field.textHeight();
    chars_lh = lineTexels / s;

    // Measured between two bars, so that kerning and side bearings count in the advance.
    const double bars = textWidth(format, "||");
    for (int c = kFirst; c <= kLast; ++c) {
        const std::string ch(1, static_cast<char>(c));
        const double advance = textWidth(format, "|" + ch + "|") - bars;
        Bitmap bitmap(static_cast<int>(std::ceil(advance + 2 * margin)),
                      static_cast<int>(std::ceil(lineTexels + 2 * margin)));
        field.setText(ch);
        field.drawAt(bitmap, margin, margin);
        bitmap.applyFilter(outline(s));

        Char& glyph = chars[static_cast<size_t>(c)];
        // The space's picture is empty, so its advance is widened by a unit to keep words apart.
        glyph.w = static_cast<double>(bitmap.width()) / s - 2 * kMargin + (c == ' ' ? 1 : 0);
        glyph.sz = chsz;
        glyph.t = textures.prepareTexture(std::move(bitmap), 0);
    }
}

void Glyphs::makeImages() {
    for (int c = kFirst; c <= kLast; ++c) {
        Char& glyph = chars[static_cast<size_t>(c)];
        if (!glyph.t) continue;
        glyph.ii = std::make_shared<Image>(glyph.t->texture);
        glyph.ii->pivotX = kMargin;
        glyph.ii->pivotY = kMargin;
    }
    ready_ = true;
}

TextSize Glyphs::drawText(std::string_view text, QuadBatch& batch, double x, double y, double size, uint32_t colour,
                          double alpha, int align, double maxWidth) const {
    const double s = size / chsz;
    TextSize result{0, chars_lh * s};
    if (!ready_) return result;

    double o = 0;
    if (align == 1 || align == 2) {
        double total = 0;
        for (char ch : text) {
            const auto c = static_cast<unsigned char>(ch);
            if (printable(c)) total += chars[c].w * s;
        }
        o = align == 1 ? -0.5 * total : -total;
    }

    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (!printable(c)) continue;
        const Char& glyph = chars[c];
        if (!glyph.ii) continue;
        Image& image = *glyph.ii;
        image.color = colour;
        image.x = x + o;
        image.y = y;
        image.scaleX = image.scaleY = s;
        image.alpha = alpha;
        o += glyph.w * s;
        if (o >= maxWidth) break;
        batch.addImage(image);
        result.w += glyph.w * s;
    }
    return result;
}

HudWords hudWords(std::string_view lang) {
    if (lang == "de") return {"Deine Lange", "von", "Dein rang"};
    if (lang == "es") return {"Tu longitud", "de", "Tu rango"};
    if (lang == "fr") return {"Votre longueur", "de", "Ton rang"};
    if (lang == "pt") return {"Seu comprimento", "do", "Seu classificacao"};
    return {"Your length", "of", "Your rank"};
}

bool drawLengthLines(const Glyphs& glyphs, QuadBatch& length_batch, bool& wumsts, std::string_view lang,
                     int lengthScore, int rank, int snake_count) {
    if (!wumsts || rank <= 0 || snake_count <= 0) return false;
    wumsts = false;
    length_batch.reset();
    const HudWords words = hudWords(lang);
    // Written into a buffer on the stack: the lines change every few frames of a match.
    char line[96];
    int n = std::snprintf(line, sizeof line, "%s: %d", words.length, lengthScore);
    glyphs.drawText({line, static_cast<size_t>(std::clamp(n, 0, static_cast<int>(sizeof line) - 1))}, length_batch, 4,
                    -36, 14, kWhite, 1, 0);
    n = std::snprintf(line, sizeof line, "%s: %d %s %d", words.rank, rank, words.of, snake_count);
    glyphs.drawText({line, static_cast<size_t>(std::clamp(n, 0, static_cast<int>(sizeof line) - 1))}, length_batch, 4,
                    -18, 12, kWhite, 0.6, 0);
    return true;
}

void drawLeaderboardLines(const Glyphs& glyphs, QuadBatch& highscore_batch, std::span<const LeaderLine> lines,
                          const Skins& skins) {
    highscore_batch.reset();
    for (size_t i = 0; i < lines.size(); ++i) {
        const LeaderLine& line = lines[i];
        const double y = 5 + 14 * static_cast<double>(i);
        const uint32_t colour = skins.colour(line.cv);
        glyphs.drawText(line.place, highscore_batch, -28, y, 11, colour, line.alpha, 0);
        glyphs.drawText(line.name, highscore_batch, 0, y, 11, colour, line.alpha, 0, 125);
        glyphs.drawText(line.score, highscore_batch, 173, y, 11, colour, line.alpha, 2);
    }
}

void drawEndLine(const Glyphs& glyphs, QuadBatch& final_text_batch, std::string_view text, double y, double size,
                 double alpha) {
    glyphs.drawText(text, final_text_batch, 0, y, size, kWhite, alpha, 1);
}

} // namespace kv
