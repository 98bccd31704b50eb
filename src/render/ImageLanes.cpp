#include "render/ImageLanes.h"

#include "render/Avx2.h"
#include "render/art/Pictures.h"

#include <cstddef>
#include <numbers>

namespace kv {

#ifdef KV_AVX2_PATHS
namespace {
static_assert(offsetof(Segment, ca) == 0 && offsetof(Segment, sa) == 8 && offsetof(Segment, x) == 16 && offsetof(Segment, y) == 24,
              "a segment's turn and place are four doubles in a row");
static_assert(offsetof(BodyImage, cover) == 8 && offsetof(BodyImage, pivotX) == 16 && offsetof(BodyImage, pivotY) == 24 &&
                  offsetof(BodyImage, width) == 32 && offsetof(BodyImage, height) == 40 && offsetof(BodyImage, sx) == 48 &&
                  offsetof(BodyImage, sy) == 56,
              "a body image's fields are two rows of four doubles");
static_assert(offsetof(ImagePlace, map) == 0 && offsetof(ImagePlace, hole) == 24 && offsetof(ImagePlace, around) == 40 &&
                  sizeof(ImagePlace) == 48,
              "a place is three rows of four floats");

struct Rows {
    __m256d r0, r1, r2, r3;
};
// Four rows of four doubles, `stride` bytes apart from `at`, as four columns.
KV_AVX2 Rows columns(const void* at, size_t stride) {
    const char* p = static_cast<const char*>(at);
    const __m256d a = _mm256_loadu_pd(reinterpret_cast<const double*>(p)), b = _mm256_loadu_pd(reinterpret_cast<const double*>(p + stride));
    const __m256d c = _mm256_loadu_pd(reinterpret_cast<const double*>(p + 2 * stride)),
                  d = _mm256_loadu_pd(reinterpret_cast<const double*>(p + 3 * stride));
    const __m256d ab0 = _mm256_unpacklo_pd(a, b), ab1 = _mm256_unpackhi_pd(a, b);
    const __m256d cd0 = _mm256_unpacklo_pd(c, d), cd1 = _mm256_unpackhi_pd(c, d);
    return {_mm256_permute2f128_pd(ab0, cd0, 0x20), _mm256_permute2f128_pd(ab1, cd1, 0x20), _mm256_permute2f128_pd(ab0, cd0, 0x31),
            _mm256_permute2f128_pd(ab1, cd1, 0x31)};
}
// A hole's edge at v clamped to [0, most] in floats, 0 where the hole is not `found`.
KV_AVX2 __m128 edge4(__m256d found, __m256d v, __m256d most) { return _mm256_cvtpd_ps(_mm256_and_pd(found, clampLanes(v, most))); }
} // namespace

// Each lane does what placeBodyImage, turned, texelPixels and bodyHole do for its image, in the
// same order (the target has no fused multiply-add, and divisions stay divisions), so that the
// lanes agree with one at a time to the bit.
static KV_AVX2 int placeImagesAvx2(const Segment* segments, const BodyImage* looks, int from, int count, double pixels, ImagePlace* places) {
    const __m256d sign = _mm256_set1_pd(-0.0), zero = _mm256_setzero_pd(), holePixels = _mm256_set1_pd(kHolePixels);
    const __m256d texelArea = _mm256_set1_pd(pixels), sqrt2 = _mm256_set1_pd(std::numbers::sqrt2);
    int j = from;
    for (; j + 4 <= count; j += 4) {
        const Rows seg = columns(&segments[j], sizeof(Segment)), next = columns(&segments[j - 1], sizeof(Segment));
        const Rows look = columns(&looks[j].image, sizeof(BodyImage)), size = columns(&looks[j].width, sizeof(BodyImage));
        const Rows nextLook = columns(&looks[j - 1].image, sizeof(BodyImage));
        const __m256d c = seg.r0, s = seg.r1, ns = _mm256_xor_pd(s, sign), sx = size.r2, sy = size.r3;
        const __m256d width = size.r0, height = size.r1, pivotX = look.r2, pivotY = look.r3;
        // turned
        const __m256d a = _mm256_mul_pd(c, sx), b = _mm256_mul_pd(s, sx), cc = _mm256_mul_pd(ns, sy), d = _mm256_mul_pd(c, sy);
        const __m256d lx = _mm256_xor_pd(_mm256_mul_pd(sx, pivotX), sign), ly = _mm256_xor_pd(_mm256_mul_pd(sy, pivotY), sign);
        const __m256d tx = _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(c, lx), _mm256_mul_pd(ns, ly)), seg.r2);
        const __m256d ty = _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(s, lx), _mm256_mul_pd(c, ly)), seg.r3);
        // texelPixels, and whether a hole may pay (mayHoldHole) and is there to find (bodyHole)
        const __m256d texel = _mm256_mul_pd(texelArea, _mm256_andnot_pd(sign, _mm256_sub_pd(_mm256_mul_pd(a, d), _mm256_mul_pd(b, cc))));
        const __m256d mayHold = _mm256_cmp_pd(_mm256_mul_pd(_mm256_mul_pd(texel, width), height), holePixels, _CMP_GE_OQ);
        const __m256d nextDrawn = _mm256_castsi256_pd(
            _mm256_xor_si256(_mm256_cmpeq_epi64(_mm256_castpd_si256(nextLook.r0), _mm256_setzero_si256()), _mm256_set1_epi64x(-1)));
        const __m256d scaled = _mm256_and_pd(_mm256_cmp_pd(sx, zero, _CMP_NEQ_UQ), _mm256_cmp_pd(sy, zero, _CMP_NEQ_UQ));
        const __m256d found = _mm256_and_pd(_mm256_and_pd(mayHold, nextDrawn), scaled);
        // bodyHole
        const __m256d radius = _mm256_div_pd(nextLook.r1, sqrt2);
        const __m256d dx = _mm256_sub_pd(next.r2, seg.r2), dy = _mm256_sub_pd(next.r3, seg.r3);
        const __m256d atX = _mm256_div_pd(_mm256_add_pd(_mm256_mul_pd(dx, c), _mm256_mul_pd(dy, s)), sx);
        const __m256d atY = _mm256_div_pd(_mm256_sub_pd(_mm256_mul_pd(dy, c), _mm256_mul_pd(dx, s)), sy);
        const __m256d reachX = _mm256_div_pd(radius, _mm256_andnot_pd(sign, sx)), reachY = _mm256_div_pd(radius, _mm256_andnot_pd(sign, sy));
        const __m256d cx = _mm256_add_pd(pivotX, atX), cy = _mm256_add_pd(pivotY, atY);
        const __m128 x0 = edge4(found, _mm256_sub_pd(cx, reachX), width), y0 = edge4(found, _mm256_sub_pd(cy, reachY), height);
        const __m128 x1 = edge4(found, _mm256_add_pd(cx, reachX), width), y1 = edge4(found, _mm256_add_pd(cy, reachY), height);
        // area (not empty: neither x1 <= x0 nor y1 <= y0), and whether the parts pay (addAround)
        const __m128 kept = _mm_and_ps(_mm_cmpnle_ps(x1, x0), _mm_cmpnle_ps(y1, y0));
        const __m256d spared = _mm256_mul_pd(_mm256_cvtps_pd(_mm_sub_ps(x1, x0)), _mm256_cvtps_pd(_mm_sub_ps(y1, y0)));
        const __m256d area = _mm256_and_pd(_mm256_castsi256_pd(_mm256_cvtepi32_epi64(_mm_castps_si128(kept))), spared);
        const __m256d around = _mm256_cmp_pd(_mm256_mul_pd(area, texel), holePixels, _CMP_NLT_UQ);
        const __m128 aroundBits = _mm_castsi128_ps(
            _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(_mm256_castpd_si256(around), _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6))));
        // Three rows of each place: the transform's first four, its last two with the hole's
        // start, the hole's end with `around`.
        __m128 m0 = _mm256_cvtpd_ps(a), m1 = _mm256_cvtpd_ps(b), m2 = _mm256_cvtpd_ps(cc), m3 = _mm256_cvtpd_ps(d);
        __m128 t0 = _mm256_cvtpd_ps(tx), t1 = _mm256_cvtpd_ps(ty), t2 = x0, t3 = y0;
        __m128 e0 = x1, e1 = y1, e2 = aroundBits, e3 = _mm_setzero_ps();
        _MM_TRANSPOSE4_PS(m0, m1, m2, m3);
        _MM_TRANSPOSE4_PS(t0, t1, t2, t3);
        _MM_TRANSPOSE4_PS(e0, e1, e2, e3);
        const __m128 rows[4][3] = {{m0, t0, e0}, {m1, t1, e1}, {m2, t2, e2}, {m3, t3, e3}};
        for (int i = 0; i < 4; ++i) {
            float* out = reinterpret_cast<float*>(&places[j + i]);
            _mm_storeu_ps(out, rows[i][0]);
            _mm_storeu_ps(out + 4, rows[i][1]);
            _mm_storeu_ps(out + 8, rows[i][2]);
        }
    }
    return j;
}

// sx is the width mirrored, sy the width less (j - points) / pool where stretched; the cover is
// kBodyCoverRadius times the smaller of their sizes, as std::min picks.
static KV_AVX2 int scaleImagesAvx2(BodyImage* looks, int from, int count, double width, bool stretch, int points, int pool) {
    const __m256d sign = _mm256_set1_pd(-0.0), w = _mm256_set1_pd(width), sx = _mm256_xor_pd(w, sign);
    const __m256d radius = _mm256_set1_pd(kBodyCoverRadius), size = _mm256_andnot_pd(sign, sx);
    const __m256d step = _mm256_set1_pd(4), images = _mm256_set1_pd(pool);
    // The distances j - points are small whole numbers: as doubles they count on exactly.
    __m256d along = _mm256_setr_pd(from - points, from + 1 - points, from + 2 - points, from + 3 - points);
    int j = from;
    for (; j + 4 <= count; j += 4, along = _mm256_add_pd(along, step)) {
        const __m256d sy = stretch ? _mm256_sub_pd(w, _mm256_div_pd(along, images)) : w;
        const __m256d cover = _mm256_mul_pd(radius, _mm256_min_pd(_mm256_andnot_pd(sign, sy), size));
        const __m256d low = _mm256_unpacklo_pd(sx, sy), high = _mm256_unpackhi_pd(sx, sy);
        alignas(32) double covers[4];
        _mm256_store_pd(covers, cover);
        _mm_storeu_pd(&looks[j].sx, _mm256_castpd256_pd128(low));
        _mm_storeu_pd(&looks[j + 1].sx, _mm256_castpd256_pd128(high));
        _mm_storeu_pd(&looks[j + 2].sx, _mm256_extractf128_pd(low, 1));
        _mm_storeu_pd(&looks[j + 3].sx, _mm256_extractf128_pd(high, 1));
        for (int i = 0; i < 4; ++i) looks[j + i].cover = covers[i];
    }
    return j;
}

int placeImageLanes(const Segment* segments, const BodyImage* looks, int from, int count, double pixels, ImagePlace* places) {
    return hasAvx2() ? placeImagesAvx2(segments, looks, from, count, pixels, places) : from;
}
int scaleImageLanes(BodyImage* looks, int from, int count, double width, bool stretch, int points, int pool) {
    return hasAvx2() ? scaleImagesAvx2(looks, from, count, width, stretch, points, pool) : from;
}
#else
int placeImageLanes(const Segment*, const BodyImage*, int from, int, double, ImagePlace*) { return from; }
int scaleImageLanes(BodyImage*, int from, int, double, bool, int, int) { return from; }
#endif

} // namespace kv
