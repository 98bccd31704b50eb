#include "render/Renderer.h"

#include "platform/core/Matrix.h"
#include "platform/display/Image.h"
#include "platform/display/QuadBatch.h"
#include "render/Avx2.h"
#include "render/BodyLook.h"
#include "render/ImageLanes.h"
#include "render/ShadowLanes.h"
#include "render/art/Pictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace kv {

namespace {
void place(Image& image, double x, double y, double scaleX, double scaleY, double rotation, double alpha) {
    image.x = x;
    image.y = y;
    image.scaleX = scaleX;
    image.scaleY = scaleY;
    image.rotation = rotation;
    image.alpha = alpha;
}
// An image scaled about its pivot, turned by the segment's cosine and sine and put at the segment:
// the whole transform in one go, with the same products and sums as an unturned image placed
// under a turned parent.
Matrix turned(const Image& image, const Segment& seg, double scaleX, double scaleY) {
    const double c = seg.ca, s = seg.sa;
    const double lx = -(scaleX * image.pivotX), ly = -(scaleY * image.pivotY);
    return {c * scaleX, s * scaleX, -s * scaleY, c * scaleY, c * lx + -s * ly + seg.x, s * lx + c * ly + seg.y};
}
bool empty(const TexelRect& r) { return r.x1 <= r.x0 || r.y1 <= r.y0; }
double area(const TexelRect& r) { return empty(r) ? 0 : double{r.x1 - r.x0} * double{r.y1 - r.y0}; }
// The screen pixels that one unit of area placed by `m` covers, `pixels` those of one unit of
// the batch's own.
double texelPixels(const Matrix& m, double pixels) { return pixels * std::abs(m.a * m.d - m.b * m.c); }
// Whether an image of `width` by `height` units, each `texel` screen pixels, is large enough for a
// hole that pays for its parts: otherwise the hole need not be worked out.
bool mayHoldHole(double texel, double width, double height) { return texel * width * height >= kHolePixels; }
// The image placed by `m`, each texel `texel` screen pixels, leaving out the rectangle `hole`
// of its texels where that spares enough fill (kHolePixels). Drawn whole, the hidden part is
// covered again by what hides it.
void addAround(QuadBatch& batch, const Image& image, const QuadRegion& region, const Matrix& m, double alpha, const TexelRect& hole, double texel) {
    if (area(hole) * texel < kHolePixels) batch.addQuad(image, quadMap(m), region, alpha);
    else batch.addAround(image, quadMap(m), region, alpha, hole);
}
// A rectangle's four edges in one register, and the choice between two of them lane by lane
// (where `take` is all ones, from x): the holes of a shadow are picked among five rectangles,
// which way depends on how the body bends, and branches on that would be missed a lot.
using Edges = float __attribute__((vector_size(16)));
using Lanes = int __attribute__((vector_size(16)));
Edges edges(const TexelRect& r) { return Edges{r.x0, r.y0, r.x1, r.y1}; }
Edges pick(Lanes take, Edges x, Edges y) { return reinterpret_cast<Edges>((reinterpret_cast<Lanes>(x) & take) | (reinterpret_cast<Lanes>(y) & ~take)); }
Lanes all(bool take) { return Lanes{} - static_cast<int>(take); }
TexelRect rect(Edges e) { return {e[0], e[1], e[2], e[3]}; }
// A rectangle being joined with others, kept in a register with its area: each join starts
// from the last one's result.
struct Joined {
    Edges edges;
    double area;
};
// The larger of the rectangles that lie within a or b: two rectangles whose spans along x meet
// hold the span of both at the height they share, and the same along y. `a` when neither is larger.
Joined joined(Joined a, const TexelRect& b) {
    if (empty(b)) return a;
    const Edges ea = a.edges, eb = edges(b);
    const Edges low = pick(eb < ea, eb, ea), high = pick(ea < eb, eb, ea); // as std::min and std::max
    const Edges alongX = pick(Lanes{-1, 0, 0, -1}, low, high), alongY = pick(Lanes{0, -1, -1, 0}, low, high);
    // Areas are never negative: -1 is never the larger.
    const double areaX = b.x0 <= ea[2] && b.x1 >= ea[0] ? area(rect(alongX)) : -1;
    const double areaY = b.y0 <= ea[3] && b.y1 >= ea[1] ? area(rect(alongY)) : -1;
    const bool takeX = areaX > a.area;
    const double bestArea = takeX ? areaX : a.area;
    const bool takeY = areaY > bestArea;
    return {pick(all(takeY), alongY, pick(all(takeX), alongX, ea)), takeY ? areaY : bestArea};
}
// The rectangle of texels [0, w] x [0, h] around (cx, cy), hx and hy to either side. Inlined:
// it is called for every image and five times for every shadow.
[[gnu::always_inline]] inline TexelRect clampedRect(double cx, double cy, double hx, double hy, double w, double h) {
    // As std::clamp, both axes at once and without branches: which edges are cut off varies
    // from image to image.
    using Two = double __attribute__((vector_size(16)));
    using Sides = long long __attribute__((vector_size(16)));
    auto pick = [](Sides take, Two x, Two y) { return reinterpret_cast<Two>((reinterpret_cast<Sides>(x) & take) | (reinterpret_cast<Sides>(y) & ~take)); };
    const Two zero{0, 0}, most{w, h};
    auto clamp = [&](Two v) {
        const Two low = pick(v < zero, zero, v); // std::max(v, 0)
        return pick(most < low, most, low);      // std::min(that, most)
    };
    const Two from = clamp(Two{cx - hx, cy - hy}), to = clamp(Two{cx + hx, cy + hy});
    return {static_cast<float>(from[0]), static_cast<float>(from[1]), static_cast<float>(to[0]), static_cast<float>(to[1])};
}
// The shadow ring's frame as the covers of the segments around it are found in it: its matrix,
// that matrix's scale and squared scale, and how far a cover may reach along the trail.
struct RingFrame {
    Matrix m;
    double scale, square, spacing;
};
// A rectangle of the shadow ring (in its texels) inside the opaque middle, `cover` across, of the
// body image at `seg`. Its neighbours lie a spacing apart along the ring's x, so a rectangle half a
// spacing long on either side meets theirs and can reach further across the trail than a square
// could.
[[gnu::always_inline]] inline TexelRect coverInRing(const RingFrame& ring, const Segment& seg, double cover) {
    const Matrix& m = ring.m;
    const double radius = cover / ring.scale;
    const double dx = seg.x - m.tx, dy = seg.y - m.ty;
    const double cx = (dx * m.a + dy * m.b) / ring.square, cy = (dx * m.c + dy * m.d) / ring.square;
    // The smaller of the largest square's half side and the spacing (kCoverSlack).
    const double half = radius > ring.spacing * kCoverSlack ? ring.spacing : std::min(radius / std::numbers::sqrt2, ring.spacing);
    const double across = std::sqrt(radius * radius - half * half);
    return clampedRect(cx, cy, half, across, kShadowRingSide, kShadowRingSide);
}
// Whether a quad of `node` at `alpha` comes out fully opaque: its alpha as the renderer takes it,
// after every layer above, rounds to the whole byte.
bool opaque(double alpha, const Node& node) {
    for (const Node* n = &node; n; n = n->parent()) alpha *= n->alpha;
    return alpha * 255 >= 254.5;
}
// The screen pixels that one unit of area in `node` covers, the whole tree's transform included.
double pixelArea(const Node& node) {
    const Matrix m = node.root()->transformationMatrix() * node.transformationMatrixTo(nullptr);
    return std::abs(m.a * m.d - m.b * m.c);
}
} // namespace

double deathFlashFactor(double dead_amt) {
    return (0.3 + 0.3 * std::abs(std::sin(5 * M_PI * dead_amt))) * std::sin(M_PI * dead_amt);
}

double bodyAlpha(double alive_amt, double dead_amt) {
    double life = alive_amt * (1 - dead_amt);
    return life * life;
}

double Renderer::segmentScale(const Snake& s, int j) const { return segmentWidth(29 * s.sc / 64, s.swell, j); }

// The shadows of the ring's group, segments j to j + kShadowGroup - 1 (alphas[i] for segment
// j + i), as one ring.
// Black rings darken by multiplying what lies under them, and neighbouring rings overlap almost
// wholly (they are three times as wide as the spacing), so one ring at the group's
// alpha-weighted centre with their combined alpha looks like the group, at a fraction of the fill.
// `pixels` is the screen area of a unit of the batch under an opaque body, 0 under one that shows
// what lies under it.
void Renderer::shadowRing(const Snake& s, ShadowRing& out, double pixels) const {
    static_assert(std::tuple_size_v<decltype(out.alphas)> == kShadowGroup);
    const int j = out.j;
    double weight = 0, x = 0, y = 0, width = 0, light = 1;
    const Segment* along = nullptr; // the trail's direction here: the middle segment's if it is drawn
    for (int i = 0; i < kShadowGroup && j + i < img.sgp; ++i) {
        const Segment& seg = img.segments[static_cast<size_t>(j + i)];
        const double a = out.alphas[static_cast<size_t>(i)];
        if (!seg.iiv || a <= 0) continue;
        weight += a;
        x += a * seg.x;
        y += a * seg.y;
        width += a * segmentScale(s, j + i);
        light *= 1 - a;
        if (!along || i == 1) along = &seg;
    }
    out.drawn = !(weight <= 0);
    if (!out.drawn) return;
    const Image& ring = *img.ksmc_ii;
    const double scale = width / weight, mid = kShadowRingSide / 2.0;
    // The ring is round about its middle texel, so it can turn there without changing: turned
    // along the trail, the body images over it hide a long rectangle of it, which is not drawn.
    // A half turn looks the same too, and keeps a ring under a trail along x as it is.
    const double c = along->ca < 0 ? -along->ca : along->ca, sn = along->ca < 0 ? -along->sa : along->sa;
    const double px = x / weight + (mid - ring.pivotX) * scale, py = y / weight + (mid - ring.pivotY) * scale;
    out.m = {c * scale, sn * scale, -sn * scale, c * scale, px - (c - sn) * scale * mid, py - (sn + c) * scale * mid};
    out.alpha = 1 - light;
    out.texel = texelPixels(out.m, pixels);
    const bool holds = mayHoldHole(out.texel, ring.texture().width(), ring.texture().height());
    out.hole = holds ? shadowHole(s, j, out.m) : TexelRect{0, 0, 0, 0};
}

// The first `count` rings of shadow_rings, each from its group, before any is drawn: four at a
// time where the processor has AVX2, the rings being independent of one another.
void Renderer::layShadows(const Snake& s, int count, double pixels) {
    ShadowRing* rings = img.shadow_rings.data();
    if (!img.ksmc_ii) {
        for (int r = 0; r < count; ++r) rings[r].drawn = false;
        return;
    }
    if (img.quick_rings && hasAvx2()) {
        const Image& ring = *img.ksmc_ii;
        // The body's width past the head's swell, and the swell within it (segmentWidth).
        const RingBody body{img.segments.data(), img.body_images.data(), img.sgp, segmentScale(s, 4), s.swell, s.sep,
                            ring.pivotX, ring.pivotY, static_cast<double>(ring.texture().width()),
                            static_cast<double>(ring.texture().height()), pixels, kHolePixels};
        layRingsAvx2(body, rings, count);
        return;
    }
    for (int r = 0; r < count; ++r) shadowRing(s, rings[r], pixels);
}

// A worked-out ring, into the snake batch.
void Renderer::drawShadow(const ShadowRing& ring, const QuadRegion& region) {
    if (ring.drawn) addAround(*d.snake_batch, *img.ksmc_ii, region, ring.m, ring.alpha, ring.hole, ring.texel);
}

// The rectangle of the shadow ring placed by `ring` (in its texels) that the opaque middles of
// body images drawn after it hide: nothing there needs drawing. The ring of the group from
// segment j lies around segment j + 1 and under the images from j + 2 toward the head, so those
// of j - 2 to j + 2 hide most of what can be hidden. Only for a body that hides what lies under it.
TexelRect Renderer::shadowHole(const Snake& s, int j, const Matrix& ring) const {
    constexpr TexelRect none{0, 0, 0, 0};
    if (ring.a == 0 && ring.b == 0) return none;
    const double square = ring.a * ring.a + ring.b * ring.b, scale = std::sqrt(square);
    // A texel of slack for the float sums; a square is the largest alone when they lie further apart.
    const RingFrame frame{ring, scale, square, 0.5 * s.sep / scale + 1};
    // Empty where segment k's image is not drawn.
    auto cover = [&](int k) __attribute__((always_inline)) {
        if (k < 0 || k >= img.sgp) return none;
        const BodyImage& look = img.body_images[static_cast<size_t>(k)];
        return look.image ? coverInRing(frame, img.segments[static_cast<size_t>(k)], look.cover) : none;
    };
    const TexelRect first = cover(j + 1);
    Joined hole{edges(first), area(first)};
    for (int k : {j + 2, j, j - 1, j - 2}) {
        if (hole.area == 0) break; // empty: nothing joins it
        hole = joined(hole, cover(k));
    }
    return rect(hole.edges);
}

// Each laid segment's body image, its pivot, size and scale, worked out once for the image and
// the holes that its neighbours and the shadows under it leave out. The picture's own values
// come from its colour's (lookBodyColours); past the head's swell the images are scaled four at
// a time where the processor can.
void Renderer::lookBodyImages(const Snake& s) {
    if (img.body_images.size() < img.segments.size()) img.body_images.resize(img.segments.size());
    lookBodyColours(s);
    for (int j = 0, colour = 0; j < img.sgp; ++j, colour = colour + 1 < s.rbl ? colour + 1 : 0) {
        BodyImage& look = img.body_images[static_cast<size_t>(j)];
        if (img.segments[static_cast<size_t>(j)].iiv && s.rbl > 0) look = img.body_colours[static_cast<size_t>(colour)];
        else look.image = nullptr;
    }
    const int points = static_cast<int>(s.pts.size());
    const int scaled = img.quick_place && img.sgp > 4 ? scaleImageLanes(img.body_images.data(), 4, img.sgp, segmentScale(s, 4),
                                                                        points > 40 && img.sgc > 0, points, img.sgc)
                                                      : 0;
    auto scale = [&](int j) {
        BodyImage& look = img.body_images[static_cast<size_t>(j)];
        if (!look.image) return;
        bodyImageScale(s, j, look.sx, look.sy);
        look.cover = kBodyCoverRadius * std::min(std::abs(look.sx), std::abs(look.sy));
    };
    // The head's swell, then what the lanes left.
    for (int j = 0; j < std::min(4, img.sgp); ++j) scale(j);
    for (int j = std::max(4, scaled); j < img.sgp; ++j) scale(j);
}

// The picture of each of the snake's colours with its pivot, size and region, read once for a
// body: neighbouring images mostly differ in colour, and a picture's size is worked out with
// divisions.
void Renderer::lookBodyColours(const Snake& s) {
    if (img.body_colours.size() < static_cast<size_t>(s.rbl)) img.body_colours.resize(static_cast<size_t>(s.rbl));
    for (int c = 0; c < s.rbl; ++c) {
        BodyImage& look = img.body_colours[static_cast<size_t>(c)];
        look.image = colourImage(img.body_ii, s.rbcs[static_cast<size_t>(c)]);
        if (!look.image) continue;
        const TextureRegion& r = look.image->texture();
        look.pivotX = look.image->pivotX;
        look.pivotY = look.image->pivotY;
        look.width = r.width();
        look.height = r.height();
        look.region = quadRegion(r);
    }
}

// Where each looked-up body image goes (placeBodyImage), worked out before any is drawn: four at
// a time where the processor can, the head and a remainder one at a time.
void Renderer::placeBodyImages(double pixels) {
    if (img.image_places.size() < img.body_images.size()) img.image_places.resize(img.body_images.size());
    auto one = [&](int j) {
        if (img.body_images[static_cast<size_t>(j)].image) img.image_places[static_cast<size_t>(j)] = placeBodyImage(j, pixels);
    };
    if (img.sgp < 1) return;
    one(0);
    int j = img.quick_place ? placeImageLanes(img.segments.data(), img.body_images.data(), 1, img.sgp, pixels, img.image_places.data()) : 1;
    for (; j < img.sgp; ++j) one(j);
}

// Segment j's body image placed, with the hole that the next image leaves where drawing around
// it pays (as addAround weighs it); `pixels` as for drawShadow.
ImagePlace Renderer::placeBodyImage(int j, double pixels) const {
    const BodyImage& look = img.body_images[static_cast<size_t>(j)];
    const Matrix m = turned(*look.image, img.segments[static_cast<size_t>(j)], look.sx, look.sy);
    const double texel = texelPixels(m, pixels);
    const TexelRect hole = mayHoldHole(texel, look.width, look.height) ? bodyHole(j) : TexelRect{0, 0, 0, 0};
    return {quadMap(m), hole, area(hole) * texel < kHolePixels ? 0u : ~0u};
}

// Segment j's body image as placed.
void Renderer::drawBodyImage(int j, double alpha) {
    const BodyImage& look = img.body_images[static_cast<size_t>(j)];
    if (!look.image) return;
    const ImagePlace& place = img.image_places[static_cast<size_t>(j)];
    if (place.around) d.snake_batch->addAround(*look.image, place.map, look.region, alpha, place.hole);
    else d.snake_batch->addQuad(*look.image, place.map, look.region, alpha);
}

// The rectangle of segment j's body image (in its texels) that the opaque middle of the next
// image toward the head hides: that one is drawn right after it, and lies over most of it. Empty
// for the head, and where the next image is not drawn.
TexelRect Renderer::bodyHole(int j) const {
    constexpr TexelRect none{0, 0, 0, 0};
    if (j < 1) return none;
    const BodyImage &look = img.body_images[static_cast<size_t>(j)], &nextLook = img.body_images[static_cast<size_t>(j - 1)];
    const double sx = look.sx, sy = look.sy;
    if (!nextLook.image || sx == 0 || sy == 0) return none;
    const Image& image = *look.image;
    const Segment &seg = img.segments[static_cast<size_t>(j)], &next = img.segments[static_cast<size_t>(j - 1)];
    // The next image is opaque in a disc of this radius around its segment; in this image's texels
    // that disc is an ellipse along the texel axes, and the rectangle is the largest inside it.
    // Both pairs of divisions go as one each.
    using Two = double __attribute__((vector_size(16)));
    const double radius = nextLook.cover / std::numbers::sqrt2;
    const double dx = next.x - seg.x, dy = next.y - seg.y;
    const Two at = Two{dx * seg.ca + dy * seg.sa, dy * seg.ca - dx * seg.sa} / Two{sx, sy};
    const Two reach = Two{radius, radius} / Two{std::abs(sx), std::abs(sy)};
    return clampedRect(image.pivotX + at[0], image.pivotY + at[1], reach[0], reach[1], look.width, look.height);
}

// The head is drawn a little larger and upside down, the rest mirrored; far enough along a long
// body the images stretch across the trail.
void Renderer::bodyImageScale(const Snake& s, int j, double& sx, double& sy) const {
    double width = segmentScale(s, j);
    sx = width;
    sy = width;
    int points = static_cast<int>(s.pts.size());
    if (j >= 4 && points > 40 && img.sgc > 0) sy -= static_cast<double>(j - points) / img.sgc;
    if (j == 0) {
        sx = sy = width + 0.2;
        sy = -sy;
    } else {
        sx = -sx;
    }
}

Image* Renderer::colourImage(const std::vector<std::shared_ptr<Image>>& images, int colour) const {
    if (colour < 0 || colour >= static_cast<int>(images.size())) return nullptr;
    return images[static_cast<size_t>(colour)].get();
}

void Renderer::drawGlows(const Snake& s, int g, double alpha, double boost) {
    if (s.tsp > s.fsp) {
        for (int j = g - 1; j >= 0; --j) {
            const Segment& seg = img.segments[static_cast<size_t>(j)];
            if (j % 3 != 0 || !seg.iiv || s.rbl <= 0) continue;
            Image* glow = colourImage(img.glow_ii, s.rbcs[static_cast<size_t>(j % s.rbl)]);
            if (!glow) continue;
            double width = 1.5 * segmentScale(s, j);
            place(*glow, seg.x, seg.y, width, width, glow->rotation, alpha * boost * (0.5 + 0.5 * std::cos(j / 4.0 - s.sfr)));
            d.snake_add_batch->addImage(*glow);
        }
    }
    if (!s.dead) return;
    double f = deathFlashFactor(s.dead_amt);
    Image* flash = colourImage(img.glow_ii, s.cv);
    if (!flash) return;
    for (int j = g - 1; j >= 0; --j) {
        const Segment& seg = img.segments[static_cast<size_t>(j)];
        if (j % 3 != 0 || !seg.iiv) continue;
        double width = segmentScale(s, j);
        // Placed with its angle: a glow of the same colour drawn later keeps the turn (drawGlows).
        place(*flash, seg.x, seg.y, width, width, std::atan2(seg.sa, seg.ca), f * (0.6 + 0.4 * std::cos(j / 4.0 - 15 * s.dead_amt)));
        d.snake_add_batch->addImage(*flash);
    }
}

void Renderer::drawHeadParts(const Snake& s, double alpha) {
    double e = s.ehang;
    double fx = std::cos(e), fy = std::sin(e);
    double sides[2] = {e - M_PI / 2, e + M_PI / 2};
    if (s.eo > 0 && img.eye_ii) {
        double size = s.er * 2 * s.sc + s.eo;
        for (double side : sides) {
            double off = s.esp * s.sc + 0.5;
            place(*img.eye_ii, s.xx + fx * s.ed * s.sc + std::cos(side) * off, s.yy + fy * s.ed * s.sc + std::sin(side) * off,
                  1, 1, 0, alpha);
            img.eye_ii->setWidth(size);
            img.eye_ii->setHeight(size);
            img.eye_ii->color = 0x000000;
            d.snake_batch->addImage(*img.eye_ii);
        }
    }
    if (s.slg && img.sest_ii) {
        for (int k = 0; k < 2; ++k) {
            double off = 6 * s.sc + 0.5;
            place(*img.sest_ii, s.xx + fx * 13 * s.sc + std::cos(sides[k]) * off,
                  s.yy + fy * 13 * s.sc + std::sin(sides[k]) * off, 0.25 * s.sc, 0.25 * s.sc,
                  k == 0 ? e - 0.4 : e + 0.4, alpha);
            d.snake_batch->addImage(*img.sest_ii);
        }
    }
}

// One visible snake, complete with its parts: shadows under everything, the body from the tail
// to the head, the antenna, the glows and the head parts.
void Renderer::drawBody(Snake& s) {
    layBodySegments(s);
    int g = img.sgp;
    double life = s.alive_amt * (1 - s.dead_amt);
    double a = bodyAlpha(s.alive_amt, s.dead_amt);
    double boost = 0;
    if (s.tsp > s.fsp && s.msp > s.ssp) boost = life * std::clamp((s.tsp - s.ssp) / (s.msp - s.ssp), 0.0, 1.0);
    double shade = a * (1 - boost);

    // Shadows go in groups of neighbours (shadowRing): the head's under everything, then each
    // group's trailing shadow under the images from its first segment's third on toward the head.
    const int top = std::min(8, g - 1);
    const auto group = [](ShadowRing& ring, int j, auto alpha) {
        ring.j = j;
        for (int i = 0; i < kShadowGroup; ++i) ring.alphas[static_cast<size_t>(i)] = alpha(j + i);
    };
    const auto headShade = [&](int j) { return j <= top ? shade * 0.1 * (1 - j / 9.0) : 0.0; };
    const auto trailShade = [&](int k) { return k > g - 3 ? 0.0 : k < 9 ? shade * 0.1 * k / 9 : shade * 0.1; };
    // The head's groups from `first` down to 0, then the trail's from `last` down to 0, each
    // drawn under the image two segments toward the tail from its first one.
    const int first = top - top % kShadowGroup, last = g - 3 - (g - 3) % kShadowGroup;
    const int heads = first / kShadowGroup + 1, count = heads + (g >= 3 ? last / kShadowGroup + 1 : 0);
    if (img.shadow_rings.size() < static_cast<size_t>(count)) img.shadow_rings.resize(static_cast<size_t>(count));
    for (int r = 0; r < count; ++r) {
        ShadowRing& ring = img.shadow_rings[static_cast<size_t>(r)];
        if (r < heads) group(ring, first - r * kShadowGroup, headShade);
        else group(ring, last - (r - heads) * kShadowGroup, trailShade);
    }
    // An opaque body hides the middles of what it covers, and a hole pays by the pixels it
    // spares: the screen pixels of a unit of the batch, 0 where nothing is hidden. Worked out
    // once, for every image.
    const double pixels = s.rbl > 0 && opaque(a, *d.snake_batch) ? pixelArea(*d.snake_batch) : 0;
    lookBodyImages(s);
    layShadows(s, count, pixels);
    placeBodyImages(pixels);
    // The ring's region once for the body, not with divisions for every quad.
    const QuadRegion ringRegion = img.ksmc_ii ? quadRegion(img.ksmc_ii->texture()) : QuadRegion{};
    int r = 0;
    for (; r < heads; ++r) drawShadow(img.shadow_rings[static_cast<size_t>(r)], ringRegion);
    for (int j = g - 1; j >= 0; --j) {
        if (int k = j - 2; k >= 0 && k % kShadowGroup == 0) drawShadow(img.shadow_rings[static_cast<size_t>(r++)], ringRegion);
        drawBodyImage(j, a);
    }
    if (s.antenna) drawAntenna(s, g, a);
    drawGlows(s, g, a, boost);
    drawHeadParts(s, a);
}

} // namespace kv
