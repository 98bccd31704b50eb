#include "render/art/Pictures.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace kv {

namespace {
// Flash-like "quality 3": three box passes, close to a Gaussian.
constexpr int kQuality = 3;
} // namespace

int blurReach(double blur, int passes) {
    if (!(blur > 1)) return 0;
    return passes * (static_cast<int>(std::floor((blur - 1) / 2)) + 1);
}

void giveRoom(Bitmap& bm, int texels) {
    if (texels <= 0 || bm.empty()) return;
    Bitmap roomy(bm.width() + 2 * texels, bm.height() + 2 * texels);
    roomy.copyPixels(bm, IntRect{0, 0, bm.width(), bm.height()}, texels, texels);
    bm = std::move(roomy);
}

void shadow(Bitmap& bm, double distance, double blur, int scale, int clear) {
    // Room for all the blur can reach, in whole units, so that the picture keeps its size in
    // units at every scale and the shadow never ends in a straight line at an edge.
    const double reach = blurReach(blur, kQuality) + std::ceil(distance) + 1;
    giveRoom(bm, std::max(0, static_cast<int>(std::ceil(reach / scale)) - clear) * scale);
    DropShadowFilter f;
    f.distance = distance;
    f.angleDeg = 90;
    f.colour = 0x000000;
    f.alpha = 1;
    f.blurX = f.blurY = blur;
    f.strength = 1;
    f.quality = kQuality;
    bm.applyFilter(f);
}

void glow(Bitmap& bm, double g, int scale, int clear) { shadow(bm, 0, g, scale, clear); }

void polygon(Graphics& g, std::initializer_list<Point> points) {
    if (points.size() == 0) return;
    const Point first = *points.begin();
    g.moveTo(first.x, first.y);
    for (auto it = std::next(points.begin()); it != points.end(); ++it) g.lineTo(it->x, it->y);
    g.lineTo(first.x, first.y);
}

void outlinedPolygon(Graphics& g, std::initializer_list<Point> points) {
    polygon(g, points);
    if (points.size() > 1) {
        const Point second = *std::next(points.begin());
        g.lineTo(second.x, second.y);
    }
}

Bitmap canvas(int w, int h, int scale, uint32_t fill) { return Bitmap(w * scale, h * scale, fill); }

Matrix scaled(int scale, double x, double y) {
    Matrix m = Matrix::scaling(scale, scale);
    m.translate(x * scale, y * scale);
    return m;
}

Bitmap disc(int w, int h, double cx, double cy, double r, uint32_t colour, int scale) {
    Bitmap bm = canvas(w, h, scale);
    Shape s;
    s.graphics.beginFill(colour);
    s.graphics.drawCircle(cx, cy, r);
    s.graphics.endFill();
    bm.draw(s, scaled(scale));
    return bm;
}

Bitmap pictureAt(const Bitmap& picture, int w, int h, int x, int y, int scale) {
    Bitmap bm = canvas(w, h, scale);
    // Over a transparent bitmap, drawing at whole texels is copying.
    bm.copyPixels(picture, IntRect{0, 0, picture.width(), picture.height()}, x * scale, y * scale);
    return bm;
}

} // namespace kv
