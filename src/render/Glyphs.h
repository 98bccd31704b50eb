#pragma once

#include "render/Textures.h"

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace kv {

class Image;
class QuadBatch;
class Skins;
struct LeaderLine;

// One printable character of the bitmap font.
struct Char {
    double w = 0;       // advance at the font size
    double sz = 0;      // the size it was rendered at
    TextureRecord t;    // its picture, on sheet 0 (the bitmap stays in t->bm until packing)
    std::shared_ptr<Image> ii; // made from t once the sheets are packed; pivot (kMargin, kMargin)
};

struct TextSize {
    double w = 0;
    double h = 0;
};

// The bitmap font all in-game text is drawn with: the printable ASCII characters rendered once
// at a large size, each with a soft dark outline in its picture so that it reads over a bright
// snake, then laid out as one quad a character into quad batches at any size. One quad keeps a
// dim line dim and small text sharp: stacked copies would add their alphas up.
class Glyphs {
public:
    static constexpr int kFirst = 32;
    static constexpr int kLast = 126;
    // Room around each glyph's ink for its outline, in units at the font size.
    static constexpr int kMargin = 10;

    // Renders every glyph and prepares it on sheet 0; before finishTextures.
    void prepare(Textures& textures);
    // The glyph images; after finishTextures.
    void makeImages();
    // True once the glyph images exist.
    bool ready() const { return ready_; }

    // Adds the quads of `text` on one line to `batch`. align 0: left edge at x, 1: centred on x,
    // 2: right edge at x; y is the top of the line. Characters outside 32..126 are skipped and
    // take no room. Layout stops before the character whose advance reaches maxWidth.
    TextSize drawText(std::string_view text, QuadBatch& batch, double x, double y, double size = 12,
                      uint32_t colour = 0x000000, double alpha = 1, int align = 0,
                      double maxWidth = std::numeric_limits<int>::max()) const;

    std::array<Char, 256> chars;
    double chsz = 52;
    double chars_lh = 0;

private:
    bool ready_ = false;
};

// The words of the length and rank lines in the player's language (two-letter code).
struct HudWords {
    const char* length;
    const char* of;
    const char* rank;
};
// English for a language without its own words.
HudWords hudWords(std::string_view lang);

// The length and rank lines at the bottom left, when asked for (wumsts) and once a rank is known;
// until then the request stays pending. Returns whether they were drawn.
bool drawLengthLines(const Glyphs& glyphs, QuadBatch& length_batch, bool& wumsts, std::string_view lang,
                     int lengthScore, int rank, int snake_count);

// The leaderboard lines at the top right, best first, in the entries' palette colours.
void drawLeaderboardLines(const Glyphs& glyphs, QuadBatch& highscore_batch, std::span<const LeaderLine> lines,
                          const Skins& skins);

// One end-of-match line, white and centred on the menu.
void drawEndLine(const Glyphs& glyphs, QuadBatch& final_text_batch, std::string_view text, double y, double size,
                 double alpha);

} // namespace kv
