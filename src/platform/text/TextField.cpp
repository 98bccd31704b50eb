/*
 * Breaks text into measured lines and draws them into a bitmap. Each setter that affects the
 * result ends in layout(), which rebuilds lines_ from the text, font, width and wrap setting;
 * measuring and drawing then only read lines_. Without a font lines_ stays empty, and the methods
 * that use font_ after layout rely on that instead of checking the pointer.
 */
#include "platform/text/TextField.h"

#include "platform/bitmap/Bitmap.h"
#include "platform/bitmap/Canvas.h"
#include "platform/text/Font.h"
#include "platform/text/Utf8.h"

#include <cairo.h>

#include <algorithm>

namespace kv {

namespace {
// One colour byte as 0 to 1: for 0xFF8000, shift 8 picks 0x80, giving 128 / 255, about 0.5.
double channel(uint32_t rgb, int shift) { return ((rgb >> shift) & 0xFF) / 255.0; }

std::string_view trimTrailingSpaces(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}
} // namespace

TextField::TextField(TextFormat format) { setFormat(format); }

void TextField::setFormat(const TextFormat& format) {
    format_ = format;
    font_ = Font::forFormat(format_);
    layout();
}

void TextField::setText(std::string_view text) {
    // Font needs valid UTF-8 and breakWord steps by whole characters, so the text is repaired once
    // here.
    text_ = validUtf8(text);
    layout();
}

void TextField::setWidth(double width) {
    width_ = std::max(0.0, width);
    layout();
}

double TextField::width() const { return boxWidth(); }

void TextField::setWordWrap(bool wrap) {
    wordWrap_ = wrap;
    layout();
}

double TextField::boxWidth() const { return width_ > 0 ? width_ : textWidth(); }

void TextField::layout() {
    lines_.clear();
    if (!font_ || text_.empty()) return;
    std::string_view rest = text_;
    while (true) {
        // "a\n" gives two lines, the second empty, because the loop ends only after the piece
        // following the last break. A '\r' before the break is dropped, so "\r\n" counts as one
        // break.
        size_t end = rest.find('\n');
        std::string_view paragraph = rest.substr(0, end);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        breakParagraph(paragraph);
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
}

// Fills lines greedily: words join `current` while it fits, and the first that doesn't starts a
// new line. If each character advances 10 and the width is 50, "ab cd ef" becomes "ab cd" and
// "ef".
void TextField::breakParagraph(std::string_view paragraph) {
    if (!wordWrap_ || width_ <= 0) {
        lines_.push_back({std::string(paragraph), font_->advance(paragraph)});
        return;
    }
    std::string current;
    size_t at = 0;
    // The <= gives an empty paragraph one pass, and the push after the loop then makes it an empty
    // line that keeps its height.
    while (at <= paragraph.size()) {
        size_t space = paragraph.find(' ', at);
        std::string_view word = paragraph.substr(at, space == std::string_view::npos ? std::string_view::npos : space - at);
        // While `current` is empty no space is put before the word, so spaces at the start of a
        // wrapped line vanish. Double spaces between words on the same line survive, as the empty
        // word between them adds one.
        std::string candidate = current.empty() ? std::string(word) : current + " " + std::string(word);
        double w = font_->advance(candidate);
        if (w <= width_) {
            current = std::move(candidate);
        } else {
            std::string_view kept = trimTrailingSpaces(current);
            if (!kept.empty()) lines_.push_back({std::string(kept), font_->advance(kept)});
            current.clear();
            if (font_->advance(word) <= width_) current = std::string(word);
            else breakWord(word, current);
        }
        if (space == std::string_view::npos) break;
        at = space + 1;
    }
    std::string_view last = trimTrailingSpaces(current);
    lines_.push_back({std::string(last), font_->advance(last)});
}

// Lays a word too wide for the box out character by character; the tail stays in `current`.
void TextField::breakWord(std::string_view word, std::string& current) {
    for (size_t at = 0; at < word.size();) {
        size_t n = utf8CharLength(word, at);
        std::string_view one = word.substr(at, n);
        std::string candidate = current + std::string(one);
        // A line takes at least one character even when the box is narrower than it, so no empty
        // lines come out. With advances of 10 and a width of 25, "abcde" gives "ab", "cd" and the
        // tail "e".
        if (font_->advance(candidate) > width_ && !current.empty()) {
            lines_.push_back({current, font_->advance(current)});
            current = std::string(one);
        } else {
            current = std::move(candidate);
        }
        at += n;
    }
}

double TextField::textWidth() const {
    double w = 0;
    for (const Line& l : lines_) w = std::max(w, l.width);
    return w;
}

double TextField::textHeight() const {
    if (lines_.empty()) return 0;
    double n = static_cast<double>(lines_.size());
    // Leading goes between lines only: three lines of 14 with leading 2 make 42 + 4 = 46.
    return n * (font_->ascent() + font_->descent()) + (n - 1) * format_.leading;
}

LineMetrics TextField::lineMetrics(int line) const {
    if (line < 0 || line >= numLines()) return {};
    const Line& l = lines_[line];
    // In a box of 100, a line of 40 starts at 30 when centred and 60 when right-aligned. An
    // unwrapped line of 140 leaves -40, so centred it starts at -20 and sticks out on both sides.
    double free = boxWidth() - l.width;
    double x = format_.align == TextAlign::Centre ? free / 2 : format_.align == TextAlign::Right ? free : 0;
    return {x, l.width, font_->ascent() + font_->descent(), font_->ascent(), font_->descent(), format_.leading};
}

std::string TextField::lineText(int line) const {
    return line >= 0 && line < numLines() ? lines_[line].text : std::string();
}

void TextField::drawInto(Bitmap& target, const Matrix& m) const {
    if (lines_.empty()) return;
    Canvas canvas(target);
    cairo_t* cr = canvas.context();
    if (!cr) return;
    setMatrix(cr, m);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) return; // a flattening transform draws nothing
    font_->select(cr);
    cairo_set_source_rgb(cr, channel(format_.colour, 16), channel(format_.colour, 8), channel(format_.colour, 0));
    double top = 0;
    for (int i = 0; i < numLines(); ++i) {
        LineMetrics lm = lineMetrics(i);
        // Cairo places text by its baseline, so the ascent is added to the line's top. The pen is
        // set afresh for each line because showing text moves it.
        cairo_move_to(cr, lm.x, top + lm.ascent);
        cairo_show_text(cr, lines_[i].text.c_str());
        top += lm.height + lm.leading;
    }
}

GlyphMetrics glyphMetrics(const TextFormat& format, std::string_view text) {
    auto font = Font::forFormat(format);
    if (!font) return {};
    // This text hasn't passed through setText, so it is repaired here before measuring.
    std::string valid = validUtf8(text);
    return {font->advance(valid), font->ink(valid)};
}

double textWidth(const TextFormat& format, std::string_view text) { return glyphMetrics(format, text).advance; }

} // namespace kv
