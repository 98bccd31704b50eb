#include "platform/text/TextField.h"
#include "render/art/Pictures.h"

#include <cmath>
#include <numbers>

namespace kv {

namespace {

constexpr double kPi = std::numbers::pi;

// A caption as the pictures carry it: bold, centred and wrapped within `width`.
TextField captionField(std::string_view text, double size, uint32_t colour, double width) {
    TextFormat format;
    format.face = "Verdana Bold";
    format.size = size;
    format.colour = colour;
    format.align = TextAlign::Centre;
    TextField field(format);
    field.setWidth(width);
    field.setWordWrap(true);
    field.setText(text);
    return field;
}

} // namespace

// The picture was drawn at the same scale; the caption's size and room grow with it.
Bitmap controlModePicture(const Bitmap& picture, int extraHeight, double fontSize, std::string_view text,
                          int scale) {
    const int w = picture.width();
    const int h = picture.height() + extraHeight * scale;
    Bitmap bm(w, h);
    bm.copyPixels(picture, IntRect{0, 0, picture.width(), picture.height()}, 0, 0);
    const TextField field = captionField(text, fontSize * scale, 0xCCFFCC, w - 24 * scale);
    field.drawAt(bm, 12 * scale, h - (field.textHeight() + 10 * scale));
    return bm;
}

Bitmap menuBackground(const Bitmap& pattern, int scale) {
    Bitmap bm = canvas(512, 512, scale);
    if (pattern.empty()) return bm;
    // The pattern was drawn at the same scale: the squeeze stays, the offset grows.
    Matrix m = Matrix::scaling(0.48095703125, 0.63720703125);
    m.translate(384.0 * scale, 512.0 * scale);
    Shape s;
    s.graphics.beginBitmapFill(pattern, m, true, true);
    s.graphics.drawRect(0, 0, 512.0 * scale, 512.0 * scale);
    s.graphics.endFill();
    bm.draw(s);
    return bm;
}

Bitmap skinArrow(int scale) {
    Bitmap bm = canvas(128, 128, scale);
    Shape s;
    s.graphics.beginFill(0x528206);
    polygon(s.graphics, {{6, 42.24}, {6, 85.76}, {64, 85.76}, {64, 115.2}, {122, 64}, {64, 12.8}, {64, 42.24}});
    s.graphics.endFill();
    bm.draw(s, scaled(scale));
    return bm;
}

Bitmap moveControlsPicture(const Bitmap& picture, std::string_view text, int scale) {
    const int w = picture.width() + 166 * scale;
    const int h = picture.height() + 41 * scale;
    Bitmap bm(w, h);
    bm.copyPixels(picture, IntRect{0, 0, picture.width(), picture.height()}, 83 * scale, 41 * scale);
    captionField(text, 20.0 * scale, 0xFFFFFF, w).drawAt(bm, 0, 0);
    return bm;
}

Bitmap settingsBadge(int scale) {
    Bitmap bm = disc(84, 84, 42, 42, 30, 0xFF3030, scale);
    Shape mark;
    mark.graphics.beginFill(0xFFFFFF);
    polygon(mark.graphics, {{-11, -26}, {11, -26}, {6, 9}, {-6, 9}});
    mark.graphics.endFill();
    mark.graphics.beginFill(0xFFFFFF);
    mark.graphics.drawCircle(0, 21, 8);
    mark.graphics.endFill();
    Matrix m = Matrix::scaling(0.8 * scale, 0.8 * scale);
    m.translate(42.0 * scale, 42.0 * scale);
    bm.draw(mark, m);
    glow(bm, 14 * scale, scale, 42 - 30);
    return bm;
}

namespace {

// Half-width of the spinner's band at step k of 200: widening toward the head, then the head
// tapering to its point.
double spinnerHalfWidth(int k) { return k < 150 ? 8.0 * k / 200 : 17.0 * (200 - k) / 50; }

} // namespace

Bitmap spinner(int scale) {
    constexpr int kSteps = 200;
    constexpr double kSweep = 0.8 * kPi;
    Bitmap bm = canvas(170, 170, scale);
    Shape s;
    Graphics& g = s.graphics;
    g.beginFill(0xFFFFFF);
    g.moveTo(42, 0);
    for (int k = 0; k <= kSteps; ++k) {
        const double a = kSweep * k / kSteps, r = 50 + spinnerHalfWidth(k);
        g.lineTo(r * std::cos(a), r * std::sin(a));
    }
    for (int k = kSteps; k >= 0; --k) {
        const double a = kSweep * k / kSteps, r = 50 - spinnerHalfWidth(k);
        g.lineTo(r * std::cos(a), r * std::sin(a));
    }
    g.lineTo(42, 0);
    g.endFill();
    bm.draw(s, scaled(scale, 85, 85));

    // The second arrow is the first turned half a circle about the middle.
    const double middle = 85.0 * scale;
    Matrix turn = Matrix::translation(-middle, -middle);
    turn.rotate(kPi);
    turn.translate(middle, middle);
    bm.draw(bm, turn, {}, true);
    glow(bm, 4 * scale, scale, 85 - 67);
    return bm;
}

} // namespace kv
