#include "render/ShadowLanes.h"

#include "render/Avx2.h"
#include "render/BodyLook.h"
#include "render/art/Pictures.h"

namespace kv {

#ifdef KV_AVX2_PATHS
namespace {
// Four rings, one a lane. Each lane does what Renderer::shadowRing does for its ring, in the same
// order and without fused multiply-adds; where the one-by-one way skips a step, a lane does it
// and keeps what it had.
using D = __m256d;

// Stands in for a segment or image past either end of the body: never drawn.
constexpr Segment kNoSegment{};
constexpr BodyImage kNoLook{};

KV_AVX2 D lanes(double a0, double a1, double a2, double a3) { return _mm256_setr_pd(a0, a1, a2, a3); }
KV_AVX2 D all(double v) { return _mm256_set1_pd(v); }
KV_AVX2 D where(bool a0, bool a1, bool a2, bool a3) {
    return _mm256_castsi256_pd(_mm256_setr_epi64x(-static_cast<long long>(a0), -static_cast<long long>(a1),
                                                  -static_cast<long long>(a2), -static_cast<long long>(a3)));
}
// x where `take`, else y.
KV_AVX2 D pick(D take, D x, D y) { return _mm256_blendv_pd(y, x, take); }
KV_AVX2 __m128 pick(__m128 take, __m128 x, __m128 y) { return _mm_blendv_ps(y, x, take); }
KV_AVX2 D both(D a, D b) { return _mm256_and_pd(a, b); }
KV_AVX2 D zeroUnless(D take, D v) { return _mm256_and_pd(take, v); }
// A mask of the double lanes as one of the float lanes, and back.
KV_AVX2 __m128 narrow(D take) {
    const __m256i low = _mm256_permutevar8x32_epi32(_mm256_castpd_si256(take), _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7));
    return _mm_castsi128_ps(_mm256_castsi256_si128(low));
}
KV_AVX2 D widen(__m128 take) { return _mm256_castsi256_pd(_mm256_cvtepi32_epi64(_mm_castps_si128(take))); }

// Four rectangles of texels, an edge a register, and their areas.
struct Rects {
    __m128 x0, y0, x1, y1;
};
KV_AVX2 D empty(const Rects& r) { return widen(_mm_or_ps(_mm_cmple_ps(r.x1, r.x0), _mm_cmple_ps(r.y1, r.y0))); }
KV_AVX2 D area(const Rects& r) {
    const D product = _mm256_cvtps_pd(_mm_sub_ps(r.x1, r.x0)) * _mm256_cvtps_pd(_mm_sub_ps(r.y1, r.y0));
    return _mm256_andnot_pd(empty(r), product);
}
KV_AVX2 Rects pick(D take, const Rects& x, const Rects& y) {
    const __m128 t = narrow(take);
    return {pick(t, x.x0, y.x0), pick(t, x.y0, y.y0), pick(t, x.x1, y.x1), pick(t, x.y1, y.y1)};
}

// The rings' frames in the batch's units.
struct Frames {
    D a, b, c, d, tx, ty;
};

// As clampedRect, between 0 and the ring's side.
KV_AVX2 D clamp(D v) { return clampLanes(v, all(kShadowRingSide)); }

// The segments from two before each lane's ring's first one to two after it (none past either
// end of the body), their images, and where they lie: both the ring's centre and its covers
// are worked out from them.
struct Around {
    const Segment* seg[5][4];
    const BodyImage* look[5][4];
    D x[5], y[5];
};
KV_AVX2_INLINE void around(const RingBody& body, const int (&j)[4], Around& at) {
    for (int o = 0; o < 5; ++o) {
        for (int r = 0; r < 4; ++r) {
            const int k = j[r] + o - 2;
            const bool in = k >= 0 && k < body.count;
            at.seg[o][r] = in ? &body.segments[k] : &kNoSegment;
            at.look[o][r] = in ? &body.looks[k] : &kNoLook;
        }
        const Segment* const(&seg)[4] = at.seg[o];
        at.x[o] = lanes(seg[0]->x, seg[1]->x, seg[2]->x, seg[3]->x);
        at.y[o] = lanes(seg[0]->y, seg[1]->y, seg[2]->y, seg[3]->y);
    }
}

// As coverInRing, for the segment `offset` after each lane's ring's first one; none where it is
// not drawn.
KV_AVX2_INLINE Rects cover(const Around& at, int offset, const Frames& m, D square, D scale, D spacing) {
    const int o = offset + 2;
    const BodyImage* const(&look)[4] = at.look[o];
    const D drawn = where(look[0]->image, look[1]->image, look[2]->image, look[3]->image);
    const D radius = lanes(look[0]->cover, look[1]->cover, look[2]->cover, look[3]->cover) / scale;
    const D dx = at.x[o] - m.tx, dy = at.y[o] - m.ty;
    const D cx = (dx * m.a + dy * m.b) / square, cy = (dx * m.c + dy * m.d) / square;
    const D plain = _mm256_cmp_pd(radius, spacing * all(kCoverSlack), _CMP_GT_OQ);
    D half = spacing;
    if (_mm256_movemask_pd(plain) != 0xf) {
        const D side = radius / all(std::numbers::sqrt2);
        half = pick(plain, spacing, pick(_mm256_cmp_pd(spacing, side, _CMP_LT_OQ), spacing, side));
    }
    const D across = _mm256_sqrt_pd(radius * radius - half * half);
    const D x0 = zeroUnless(drawn, clamp(cx - half)), y0 = zeroUnless(drawn, clamp(cy - across));
    const D x1 = zeroUnless(drawn, clamp(cx + half)), y1 = zeroUnless(drawn, clamp(cy + across));
    return {_mm256_cvtpd_ps(x0), _mm256_cvtpd_ps(y0), _mm256_cvtpd_ps(x1), _mm256_cvtpd_ps(y1)};
}

// As joined, in the lanes where `joining`.
KV_AVX2_INLINE void join(Rects& hole, D& holeArea, const Rects& b, D joining) {
    const Rects& a = hole;
    const Rects low{pick(_mm_cmplt_ps(b.x0, a.x0), b.x0, a.x0), pick(_mm_cmplt_ps(b.y0, a.y0), b.y0, a.y0),
                    pick(_mm_cmplt_ps(b.x1, a.x1), b.x1, a.x1), pick(_mm_cmplt_ps(b.y1, a.y1), b.y1, a.y1)};
    const Rects high{pick(_mm_cmplt_ps(a.x0, b.x0), b.x0, a.x0), pick(_mm_cmplt_ps(a.y0, b.y0), b.y0, a.y0),
                     pick(_mm_cmplt_ps(a.x1, b.x1), b.x1, a.x1), pick(_mm_cmplt_ps(a.y1, b.y1), b.y1, a.y1)};
    const Rects alongX{low.x0, high.y0, high.x1, low.y1}, alongY{high.x0, low.y0, low.x1, high.y1};
    const D none = all(-1);
    const D meetX = widen(_mm_and_ps(_mm_cmple_ps(b.x0, a.x1), _mm_cmpge_ps(b.x1, a.x0)));
    const D meetY = widen(_mm_and_ps(_mm_cmple_ps(b.y0, a.y1), _mm_cmpge_ps(b.y1, a.y0)));
    const D areaX = pick(meetX, area(alongX), none), areaY = pick(meetY, area(alongY), none);
    const D takeX = _mm256_cmp_pd(areaX, holeArea, _CMP_GT_OQ);
    const D best = pick(takeX, areaX, holeArea);
    const D takeY = _mm256_cmp_pd(areaY, best, _CMP_GT_OQ);
    const D live = _mm256_andnot_pd(empty(b), joining);
    hole = pick(live, pick(takeY, alongY, pick(takeX, alongX, a)), a);
    holeArea = pick(live, pick(takeY, areaY, best), holeArea);
}

// As Renderer::shadowHole, in the lanes where `live` (none elsewhere).
KV_AVX2_INLINE Rects holes(const RingBody& body, const Around& at, const Frames& m, D live) {
    const D square = m.a * m.a + m.b * m.b, scale = _mm256_sqrt_pd(square);
    const D spacing = all(0.5 * body.sep) / scale + all(1);
    Rects hole = cover(at, 1, m, square, scale, spacing);
    D holeArea = area(hole);
    const D joining = _mm256_cmp_pd(holeArea, _mm256_setzero_pd(), _CMP_NEQ_UQ);
    for (int offset : {2, 0, -1, -2}) join(hole, holeArea, cover(at, offset, m, square, scale, spacing), joining);
    const Rects none{_mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps()};
    return pick(live, hole, none);
}

// Up to four rings (n of them), as Renderer::shadowRing does each.
KV_AVX2 void layFour(const RingBody& body, ShadowRing* rings, int n) {
    int j[4];
    for (int r = 0; r < 4; ++r) j[r] = rings[r < n ? r : 0].j;
    const ShadowRing* ring[4] = {&rings[0], &rings[n > 1 ? 1 : 0], &rings[n > 2 ? 2 : 0], &rings[n > 3 ? 3 : 0]};
    const D zero = _mm256_setzero_pd(), one = all(1);
    D weight = zero, x = zero, y = zero, width = zero, light = one, ca = zero, sa = zero, along = zero;
    Around at;
    around(body, j, at);
    for (int i = 0; i < 3; ++i) {
        const Segment* const(&seg)[4] = at.seg[i + 2];
        double w[4];
        for (int r = 0; r < 4; ++r) w[r] = segmentWidth(body.base, body.swell, j[r] + i);
        const D a = lanes(ring[0]->alphas[i], ring[1]->alphas[i], ring[2]->alphas[i], ring[3]->alphas[i]);
        const D use = both(where(seg[0]->iiv, seg[1]->iiv, seg[2]->iiv, seg[3]->iiv), _mm256_cmp_pd(a, zero, _CMP_NLE_UQ));
        weight = weight + zeroUnless(use, a);
        x = x + zeroUnless(use, a * at.x[i + 2]);
        y = y + zeroUnless(use, a * at.y[i + 2]);
        width = width + zeroUnless(use, a * lanes(w[0], w[1], w[2], w[3]));
        light = light * pick(use, one - a, one);
        // The trail's direction: the first drawn segment's, the middle one's where it is drawn.
        const D take = i == 1 ? use : _mm256_andnot_pd(along, use);
        ca = pick(take, lanes(seg[0]->ca, seg[1]->ca, seg[2]->ca, seg[3]->ca), ca);
        sa = pick(take, lanes(seg[0]->sa, seg[1]->sa, seg[2]->sa, seg[3]->sa), sa);
        along = _mm256_or_pd(along, use);
    }
    const D drawn = _mm256_cmp_pd(weight, zero, _CMP_NLE_UQ);
    const D scale = width / weight, mid = all(kShadowRingSide / 2.0);
    const D flip = _mm256_cmp_pd(ca, zero, _CMP_LT_OQ);
    const D c = pick(flip, -ca, ca), sn = pick(flip, -sa, sa);
    const D px = x / weight + all(kShadowRingSide / 2.0 - body.pivotX) * scale;
    const D py = y / weight + all(kShadowRingSide / 2.0 - body.pivotY) * scale;
    const Frames m{c * scale, sn * scale, -sn * scale, c * scale, px - (c - sn) * scale * mid, py - (sn + c) * scale * mid};
    const D texel = all(body.pixels) * _mm256_andnot_pd(all(-0.0), m.a * m.d - m.b * m.c);
    const D holds = _mm256_cmp_pd(texel * all(body.width) * all(body.height), all(body.holePixels), _CMP_GE_OQ);
    const D flat = both(_mm256_cmp_pd(m.a, zero, _CMP_EQ_OQ), _mm256_cmp_pd(m.b, zero, _CMP_EQ_OQ));
    const D live = _mm256_andnot_pd(flat, both(drawn, holds));
    const __m128 nothing = _mm_setzero_ps();
    const Rects hole = _mm256_movemask_pd(live) ? holes(body, at, m, live) : Rects{nothing, nothing, nothing, nothing};

    alignas(32) double out[8][4];
    alignas(16) float edges[4][4];
    const D fields[8] = {m.a, m.b, m.c, m.d, m.tx, m.ty, one - light, texel};
    for (int f = 0; f < 8; ++f) _mm256_store_pd(out[f], fields[f]);
    _mm_store_ps(edges[0], hole.x0);
    _mm_store_ps(edges[1], hole.y0);
    _mm_store_ps(edges[2], hole.x1);
    _mm_store_ps(edges[3], hole.y1);
    const int shown = _mm256_movemask_pd(drawn);
    for (int r = 0; r < n; ++r) {
        ShadowRing& to = rings[r];
        to.drawn = (shown >> r) & 1;
        if (!to.drawn) continue;
        to.m = {out[0][r], out[1][r], out[2][r], out[3][r], out[4][r], out[5][r]};
        to.alpha = out[6][r];
        to.texel = out[7][r];
        to.hole = {edges[0][r], edges[1][r], edges[2][r], edges[3][r]};
    }
}
} // namespace

KV_AVX2 void layRingsAvx2(const RingBody& body, ShadowRing* rings, int n) {
    for (int r = 0; r < n; r += 4) layFour(body, rings + r, n - r < 4 ? n - r : 4);
}
#else
void layRingsAvx2(const RingBody&, ShadowRing*, int) {}
#endif

} // namespace kv
