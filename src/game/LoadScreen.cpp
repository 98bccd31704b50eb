#include "game/LoadScreen.h"

#include "platform/bitmap/Bitmap.h"
#include "platform/bitmap/Graphics.h"
#include "platform/text/TextField.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {
constexpr int kWidth = 640;
constexpr int kHeight = 360;
constexpr int kMostDetail = 4;

// A dark arena glow with a ring of glowing pellets, drawn once at start-up.
void drawBackdrop(Graphics& g) {
    Matrix box;
    box.createGradientBox(kWidth * 1.4, kWidth * 1.4, 0, -kWidth * 0.2, kHeight / 2.0 - kWidth * 0.7);
    g.beginGradientFill(GradientType::Radial, {0x1E2A3A, 0x0B0F17}, {1, 1}, {0, 255}, box);
    g.drawRect(0, 0, kWidth, kHeight);
    g.endFill();
}

void drawRing(Graphics& g) {
    const double cx = kWidth / 2.0, cy = kHeight / 2.0, radius = 150;
    const uint32_t colours[] = {0x7FFF4F, 0x4FD9FF, 0xFF5FD2, 0xFFD24F};
    for (int i = 0; i < 24; ++i) {
        double a = i * 2 * M_PI / 24;
        double size = 5 + 3 * std::sin(i * 0.9);
        g.beginFill(colours[i % 4], 0.25);
        g.drawCircle(cx + std::cos(a) * radius, cy + std::sin(a) * radius, size * 2.2);
        g.endFill();
        g.beginFill(colours[i % 4], 0.95);
        g.drawCircle(cx + std::cos(a) * radius, cy + std::sin(a) * radius, size);
        g.endFill();
    }
}
// The name in the middle of the ring, with a soft dark halo so it reads over the pellets' glow.
void drawName(Bitmap& bitmap, int d) {
    TextFormat format;
    format.face = "Verdana Bold";
    format.size = 50.0 * d;
    format.colour = 0xEAF6FF;
    format.align = TextAlign::Centre;
    TextField name(format);
    name.setWidth(kWidth * d);
    name.setText("Kelvora");
    // The halo is blurred in a band around the word only: its three 12-unit passes reach less
    // than the margin, and the rest of the screen would only blur nothing.
    const int margin = 40 * d, height = kHeight * d;
    const int top = static_cast<int>(std::floor((height - name.textHeight()) / 2)) - margin;
    Bitmap text(kWidth * d, static_cast<int>(std::ceil(name.textHeight())) + 2 * margin);
    name.drawAt(text, 0, (height - name.textHeight()) / 2 - top);
    text.applyFilter(DropShadowFilter{0, 90, 0x000000, 0.8, 12.0 * d, 12.0 * d, 1, 3});
    bitmap.draw(text, Matrix::translation(0, top));
}
} // namespace

// Texels a unit for a stage of w x h pixels: the picture's scale there, rounded up, so that it
// is never magnified; four at most (a 2560 x 1440 bitmap), and one for a stage of no size.
int loadScreenDetail(int w, int h) {
    const double shown = std::min(w / static_cast<double>(kWidth), h / static_cast<double>(kHeight));
    return std::clamp(static_cast<int>(std::ceil(shown)), 1, kMostDetail);
}

TextureRegion drawLoadScreen(int stageWidth, int stageHeight) {
    const int d = loadScreenDetail(stageWidth, stageHeight);
    const int w = kWidth * d, h = kHeight * d;
    Bitmap bitmap(w, h, 0xFF0B0F17);
    Shape shape;
    drawBackdrop(shape.graphics);
    drawRing(shape.graphics);
    bitmap.draw(shape, Matrix::scaling(d, d));
    drawName(bitmap, d);
    return TextureRegion(Texture::fromPixels(w, h, bitmap.rgbaPremultiplied()), 0, 0, w, h, d);
}

} // namespace kv
