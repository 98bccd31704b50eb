#pragma once

#include "platform/core/Matrix.h"
#include "platform/core/Geometry.h"
#include "platform/text/TextFormat.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

class Bitmap;
class Font;

struct LineMetrics {
    double x = 0; // left edge of the line's text within the field
    double width = 0;
    double height = 0; // ascent + descent
    double ascent = 0;
    double descent = 0;
    double leading = 0;
};

struct GlyphMetrics {
    double advance = 0; // how far the pen moves
    Rect ink;           // painted box relative to the pen on the baseline (y grows downward)
};

// Text laid out in lines and drawn into bitmaps. Without a width the field is as wide as its
// longest line; with one, lines are aligned within it, and word wrap breaks lines at spaces so
// they fit (a word longer than the width is broken between characters). '\n' always breaks.
// Text is UTF-8; malformed bytes show as U+FFFD.
class TextField {
public:
    // An empty field in `format`.
    explicit TextField(TextFormat format = {});

    // The font, size, colour and alignment, and the text; either change lays the lines out again.
    void setFormat(const TextFormat& format);
    const TextFormat& format() const { return format_; }
    void setText(std::string_view text);
    const std::string& text() const { return text_; }
    // 0 or less: no box, the field fits its text.
    void setWidth(double width);
    double width() const;
    // Breaks lines at spaces to fit the width; a field without a width never wraps.
    void setWordWrap(bool wrap);
    bool wordWrap() const { return wordWrap_; }

    // False when the system has no usable font: such a field measures 0 and draws nothing.
    bool hasFont() const { return font_ != nullptr; }
    double textWidth() const; // widest line
    double textHeight() const; // all lines with the leading between them
    // The laid-out lines: how many, their measures and their text.
    int numLines() const { return static_cast<int>(lines_.size()); }
    LineMetrics lineMetrics(int line) const;
    std::string lineText(int line) const;

    // Draws the field with its top-left corner at m(0, 0).
    void drawInto(Bitmap& target, const Matrix& m = {}) const;
    // The same with the top-left corner at (x, y).
    void drawAt(Bitmap& target, double x, double y) const { drawInto(target, Matrix::translation(x, y)); }

private:
    struct Line {
        std::string text;
        double width = 0;
    };
    void layout();
    void breakParagraph(std::string_view paragraph);
    void breakWord(std::string_view word, std::string& current);
    double boxWidth() const;

    TextFormat format_;
    std::shared_ptr<const Font> font_;
    std::string text_;
    double width_ = 0;
    bool wordWrap_ = false;
    std::vector<Line> lines_;
};

// Measures of a string set on one line in the format's font.
GlyphMetrics glyphMetrics(const TextFormat& format, std::string_view text);
// The advance of `text` on one line in the format's font.
double textWidth(const TextFormat& format, std::string_view text);

} // namespace kv
