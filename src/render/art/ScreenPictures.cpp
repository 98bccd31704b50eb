#include "platform/text/TextField.h"
#include "render/art/Pictures.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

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

// Clear texels round a menu label, in units: room for its outline and its edge's smoothing.
constexpr double kLabelPad = 4;

// The tile's parts, in units: the picture's square and the caption's band below it.
constexpr double kModeInner = 336, kModeLeft = (kModeTileWidth - kModeInner) / 2, kModeTop = 30;
constexpr double kModeBandTop = kModeTop + kModeInner + 6, kModeBand = kModeTileHeight - 24 - kModeBandTop;

// The texels of the bitmap that are not transparent.
IntRect paintedBox(const Bitmap& bm) {
    const std::span<const uint32_t> texels = bm.premultiplied();
    int left = bm.width(), top = bm.height(), right = -1, bottom = -1;
    for (int y = 0; y < bm.height(); ++y) {
        for (int x = 0; x < bm.width(); ++x) {
            if ((texels[static_cast<size_t>(y * bm.width() + x)] >> 24) == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return {0, 0, 0, 0};
    return {left, top, right - left + 1, bottom - top + 1};
}

} // namespace

// The boxes lie beside each button's emblem (the play triangle, the skin dots, the shield) and,
// on the settings button, below the gear; they keep inside the panel's border.
MenuCaption menuCaption(Caption which) {
    switch (which) {
    case Caption::Play: return {{-36, -34, 176, 68}, 61, 0x145A26};
    case Caption::ChangeSkin: return {{-88, -22, 238, 44}, 32, 0};
    case Caption::Privacy: return {{-88, -22, 238, 44}, 28, 0};
    case Caption::Settings: return {{-110, 31, 220, 40}, 36, 0};
    default: return {};
    }
}

Bitmap menuLabel(Caption which, std::string_view text, int scale) {
    const MenuCaption c = menuCaption(which);
    TextFormat format;
    format.face = "Verdana Bold";
    format.size = c.size * scale;
    format.colour = 0xFFFFFF;
    const double outline = c.outline ? 2 : 0; // units beyond the letters' edge
    // A long word is set smaller, so that it fits its box with its outline.
    const GlyphMetrics wide = glyphMetrics(format, text);
    const double room = (c.box.width - 2 * outline) * scale, height = (c.box.height - 2 * outline) * scale;
    if (wide.ink.width > room || wide.ink.height > height)
        format.size *= std::min(room / wide.ink.width, height / wide.ink.height);
    const GlyphMetrics m = glyphMetrics(format, text);
    if (m.ink.width <= 0) return {};

    TextField field(format);
    field.setText(text);
    const double pad = kLabelPad * scale;
    Bitmap bm(static_cast<int>(std::ceil(m.ink.width + 2 * pad)), static_cast<int>(std::ceil(m.ink.height + 2 * pad)));
    field.drawAt(bm, std::round(pad - m.ink.x - field.lineMetrics(0).x),
                 std::round(pad - m.ink.y - field.lineMetrics(0).ascent));
    if (c.outline) {
        DropShadowFilter ring;
        ring.distance = 0;
        ring.colour = c.outline;
        ring.blurX = ring.blurY = 2 * outline * scale + 1;
        ring.strength = 8;
        bm.applyFilter(ring);
    }
    return bm;
}

Bitmap captionedButton(Bitmap picture, const Bitmap& label, Caption which, int scale) {
    if (picture.empty() || label.empty()) return picture;
    const Rect box = menuCaption(which).box;
    const double cx = picture.width() / 2.0 + (box.x + box.width / 2) * scale;
    const double cy = picture.height() / 2.0 + (box.y + box.height / 2) * scale;
    // At whole texels, so that the letters keep their own smoothing.
    picture.draw(label, Matrix::translation(std::round(cx - label.width() / 2.0), std::round(cy - label.height() / 2.0)));
    return picture;
}

// Set smaller where a language's words need more lines than the band holds.
Bitmap modeCaption(std::string_view text, int scale) {
    Bitmap bm = canvas(static_cast<int>(kModeInner), static_cast<int>(kModeBand), scale);
    double size = 35;
    TextField field = captionField(text, size * scale, 0xCCFFCC, kModeInner * scale);
    while (field.textHeight() > kModeBand * scale && size > 12) {
        size -= 2;
        field = captionField(text, size * scale, 0xCCFFCC, kModeInner * scale);
    }
    field.drawAt(bm, 0, std::round((bm.height() - field.textHeight()) / 2));
    return bm;
}

// The picture was drawn at the same scale; what it paints is fitted into the tile's upper
// square, whatever margin each picture leaves round it.
Bitmap controlModePicture(const Bitmap& picture, const Bitmap& caption, int scale) {
    Bitmap bm = canvas(kModeTileWidth, kModeTileHeight, scale);
    buttonPanel(bm, {12, 12, kModeTileWidth - 24.0, kModeTileHeight - 24.0}, 34, 0xA86BFF, scale);
    const IntRect box = paintedBox(picture);
    if (box.width > 0) {
        const double side = kModeInner * scale;
        const double fit = std::min(side / box.width, side / box.height);
        Matrix m = Matrix::translation(-box.x, -box.y);
        m.scale(fit, fit);
        m.translate(kModeLeft * scale + (side - box.width * fit) / 2, kModeTop * scale + (side - box.height * fit) / 2);
        bm.draw(picture, m, {}, true);
    }
    bm.draw(caption, Matrix::translation(kModeLeft * scale, kModeBandTop * scale));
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

void buttonPanel(Bitmap& bm, const Rect& r, double corner, uint32_t accent, int scale) {
    // The halo: the panel's shape in its accent colour, blurred, under the panel.
    Bitmap halo(bm.width(), bm.height());
    Shape glowShape;
    glowShape.graphics.beginFill(accent, 0.55);
    glowShape.graphics.drawRoundRect(r.x, r.y, r.width, r.height, 2 * corner);
    glowShape.graphics.endFill();
    halo.draw(glowShape, scaled(scale));
    halo.applyFilter(BlurFilter{8.0 * scale, 8.0 * scale, 3});
    bm.draw(halo);

    Shape panel;
    Matrix box;
    box.createGradientBox(r.width, r.height, kPi / 2, r.x, r.y);
    panel.graphics.lineStyle(4, accent);
    panel.graphics.beginGradientFill(GradientType::Linear, {0x2C2256, 0x140F2C}, {1, 1}, {0, 255}, box);
    panel.graphics.drawRoundRect(r.x, r.y, r.width, r.height, 2 * corner);
    panel.graphics.endFill();
    bm.draw(panel, scaled(scale));
}

Bitmap settingsBackdrop(int scale) {
    // Stretched over the screen with 320 units to spare on every side, less its 4-unit inset:
    // the screen's 480 units take rows 10.9 to 21.1 of the 32, where the gradient runs.
    constexpr double kTop = 4 + 24.0 * 320 / 1120, kBottom = 4 + 24.0 * 800 / 1120;
    Bitmap bm = canvas(32, 32, scale);
    Shape s;
    Matrix box;
    box.createGradientBox(32, kBottom - kTop, kPi / 2, 0, kTop);
    s.graphics.beginGradientFill(GradientType::Linear, {0x2C2256, 0x140F2C}, {1, 1}, {0, 255}, box);
    s.graphics.drawRect(0, 0, 32, 32);
    s.graphics.endFill();
    bm.draw(s, scaled(scale));
    return bm;
}

Bitmap skinArrow(int scale) {
    Bitmap bm = canvas(128, 128, scale);
    buttonPanel(bm, {16, 16, 96, 96}, 26, 0xFF4FD8, scale);
    Shape s;
    s.graphics.lineStyle(3, 0x0B0820, 1, false, LineScaleMode::Normal, CapsStyle::Round, JointStyle::Round);
    s.graphics.beginFill(0xFFFFFF);
    polygon(s.graphics, {{37, 54}, {37, 74}, {61, 74}, {61, 88}, {91, 64}, {61, 40}, {61, 54}});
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
