#include "render/QuarterLay.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace kv {

namespace {
// spaceStep's sums over the four steps, where each places one image at most: the remainder
// after each step and whether it places one. False where a step reaches 1.5 spacings or more.
bool space(const double* length, double sep, double& travelled, double* after, bool* place) {
    double run = travelled;
    for (int k = 0; k < 4; ++k) {
        const double reach = run + length[k];
        if (!(reach < 1.5 * sep)) return false;
        place[k] = reach >= sep && length[k] > 0;
        run = reach - (place[k] ? sep : 0.0);
        after[k] = run;
    }
    travelled = run;
    return true;
}
} // namespace

bool layQuartersBase(const QuarterPoint& in, QuarterSamples& out, Segment* slots, int& count, double& travelled) {
    double x[5], y[5], length[4];
    x[0] = in.ax;
    y[0] = in.ay;
    for (int k = 0; k < 4; ++k) {
        // The curve by repeated interpolation, as lerp(lerp(m1, c, t), lerp(c, m2, t), t).
        const double t = in.t[k];
        const double px = in.m1x + (in.cx - in.m1x) * t, qx = in.cx + (in.m2x - in.cx) * t;
        const double py = in.m1y + (in.cy - in.m1y) * t, qy = in.cy + (in.m2y - in.cy) * t;
        x[k + 1] = px + (qx - px) * t;
        y[k + 1] = py + (qy - py) * t;
        // World::tableDistance: under 15 on both axes an entry's sides are (cell + 0.5) / 16.
        double ex = std::abs(x[k + 1] - x[k]), ey = std::abs(y[k + 1] - y[k]);
        if (in.table && ex < 15 && ey < 15) {
            ex = (static_cast<int>(ex * 16) + 0.5) / 16;
            ey = (static_cast<int>(ey * 16) + 0.5) / 16;
        }
        length[k] = std::sqrt(ex * ex + ey * ey);
    }
    // The spacing is a chain of sums, one step after the other.
    double after[4];
    bool place[4];
    if (!space(length, in.sep, travelled, after, place)) return false;
    for (int k = 0; k < 4; ++k) {
        const double before = after[k] + in.sep - length[k];
        const double along = (in.sep - before) / length[k];
        const double dx = x[k + 1] - x[k], dy = y[k + 1] - y[k];
        Segment& seg = slots[count];
        seg.ca = dx;
        seg.sa = dy;
        seg.x = x[k] + dx * along;
        seg.y = y[k] + dy * along;
        seg.iiv = !(std::max(x[k], x[k + 1]) < in.x1 || std::min(x[k], x[k + 1]) > in.x2 ||
                    std::max(y[k], y[k + 1]) < in.y1 || std::min(y[k], y[k + 1]) > in.y2) &&
                  seg.x >= in.x1 && seg.x <= in.x2 && seg.y >= in.y1 && seg.y <= in.y2;
        count += place[k];
        out.x[k] = x[k + 1];
        out.y[k] = y[k + 1];
    }
    return true;
}

#if defined(__x86_64__) && defined(__GNUC__)
namespace {
#define KV_AVX2 __attribute__((target("avx2")))
// The curve from m1 through c to m2 at the four quarters t, one a lane.
KV_AVX2 __m256d curve4(double m1, double c, double m2, __m256d t) {
    const __m256d a = _mm256_set1_pd(m1), b = _mm256_set1_pd(c), e = _mm256_set1_pd(m2);
    const __m256d p = _mm256_add_pd(a, _mm256_mul_pd(_mm256_sub_pd(b, a), t));
    const __m256d q = _mm256_add_pd(b, _mm256_mul_pd(_mm256_sub_pd(e, b), t));
    return _mm256_add_pd(p, _mm256_mul_pd(_mm256_sub_pd(q, p), t));
}
// Each step's start: the sample before, the point's first step starting at `first`.
KV_AVX2 __m256d starts4(__m256d v, double first) {
    return _mm256_blend_pd(_mm256_permute4x64_pd(v, _MM_SHUFFLE(2, 1, 0, 0)), _mm256_set1_pd(first), 1);
}
// An entry's side where `entry` holds, else the side e itself. Only entries are cut to their cell,
// so that no lane converts a number out of range; a sixteenth is a power of two, so multiplying
// by it divides exactly.
KV_AVX2 __m256d side4(__m256d e, __m256d entry) {
    const __m256d cell = _mm256_cvtepi32_pd(_mm256_cvttpd_epi32(_mm256_mul_pd(_mm256_and_pd(entry, e), _mm256_set1_pd(16))));
    return _mm256_blendv_pd(e, _mm256_mul_pd(_mm256_add_pd(cell, _mm256_set1_pd(0.5)), _mm256_set1_pd(1.0 / 16)), entry);
}
// One step of `space` in the low lanes, without a branch: `run` moves on, and `bad` gathers
// whether the step reaches 1.5 spacings or more (or is not a number).
KV_AVX2 __m128d spaceOne(__m128d length, __m128d sep, __m128d reachLimit, __m128d& run, __m128d& bad, int& place, int k) {
    const __m128d reach = _mm_add_sd(run, length);
    bad = _mm_or_pd(bad, _mm_cmpnlt_sd(reach, reachLimit));
    const __m128d placed = _mm_and_pd(_mm_cmpge_sd(reach, sep), _mm_cmpgt_sd(length, _mm_setzero_pd()));
    run = _mm_sub_sd(reach, _mm_and_pd(placed, sep));
    place |= (_mm_movemask_pd(placed) & 1) << k;
    return run;
}
// `space` in registers: the lengths come from the lanes and the remainders go back into them
// without a trip through memory, where a wide load would wait for the narrow stores.
KV_AVX2 bool space4(__m256d length, double sep, double& travelled, __m256d& after, int& place) {
    const __m128d lo = _mm256_castpd256_pd128(length), hi = _mm256_extractf128_pd(length, 1);
    const __m128d spacing = _mm_set1_pd(sep), limit = _mm_set1_pd(1.5 * sep);
    __m128d run = _mm_set_sd(travelled), bad = _mm_setzero_pd();
    place = 0;
    const __m128d r0 = spaceOne(lo, spacing, limit, run, bad, place, 0);
    const __m128d r1 = spaceOne(_mm_unpackhi_pd(lo, lo), spacing, limit, run, bad, place, 1);
    const __m128d r2 = spaceOne(hi, spacing, limit, run, bad, place, 2);
    const __m128d r3 = spaceOne(_mm_unpackhi_pd(hi, hi), spacing, limit, run, bad, place, 3);
    if (_mm_movemask_pd(bad) & 1) return false;
    after = _mm256_set_m128d(_mm_unpacklo_pd(r2, r3), _mm_unpacklo_pd(r0, r1));
    travelled = _mm_cvtsd_f64(run);
    return true;
}
} // namespace

// The curve's four samples in the four lanes, x and y apart; each lane does what the baseline
// does, in the same order (the target has no fused multiply-add), so the two agree to the bit.
KV_AVX2 bool layQuartersAvx2(const QuarterPoint& in, QuarterSamples& out, Segment* slots, int& count, double& travelled) {
    static_assert(offsetof(Segment, sa) == 8 && offsetof(Segment, x) == 16 && offsetof(Segment, y) == 24,
                  "a segment's step and place are stored as four doubles in a row");
    const __m256d t = _mm256_loadu_pd(in.t);
    const __m256d x = curve4(in.m1x, in.cx, in.m2x, t), y = curve4(in.m1y, in.cy, in.m2y, t);
    const __m256d x0 = starts4(x, in.ax), y0 = starts4(y, in.ay);
    const __m256d dx = _mm256_sub_pd(x, x0), dy = _mm256_sub_pd(y, y0);
    const __m256d sign = _mm256_set1_pd(-0.0), limit = _mm256_set1_pd(15);
    const __m256d ex = _mm256_andnot_pd(sign, dx), ey = _mm256_andnot_pd(sign, dy);
    const __m256d entry = _mm256_and_pd(_mm256_and_pd(_mm256_cmp_pd(ex, limit, _CMP_LT_OQ), _mm256_cmp_pd(ey, limit, _CMP_LT_OQ)),
                                        _mm256_castsi256_pd(_mm256_set1_epi64x(in.table ? -1 : 0)));
    const __m256d sx = side4(ex, entry), sy = side4(ey, entry);
    const __m256d length = _mm256_sqrt_pd(_mm256_add_pd(_mm256_mul_pd(sx, sx), _mm256_mul_pd(sy, sy)));
    __m256d after;
    int place;
    if (!space4(length, in.sep, travelled, after, place)) return false;
    const __m256d sep = _mm256_set1_pd(in.sep);
    const __m256d before = _mm256_sub_pd(_mm256_add_pd(after, sep), length);
    const __m256d along = _mm256_div_pd(_mm256_sub_pd(sep, before), length);
    const __m256d px = _mm256_add_pd(x0, _mm256_mul_pd(dx, along)), py = _mm256_add_pd(y0, _mm256_mul_pd(dy, along));
    // As std::max and std::min do, the step's start wins where either is not a number.
    const __m256d x1 = _mm256_set1_pd(in.x1), y1 = _mm256_set1_pd(in.y1), x2 = _mm256_set1_pd(in.x2), y2 = _mm256_set1_pd(in.y2);
    const __m256d off = _mm256_or_pd(
        _mm256_or_pd(_mm256_cmp_pd(_mm256_max_pd(x, x0), x1, _CMP_LT_OQ), _mm256_cmp_pd(_mm256_min_pd(x, x0), x2, _CMP_GT_OQ)),
        _mm256_or_pd(_mm256_cmp_pd(_mm256_max_pd(y, y0), y1, _CMP_LT_OQ), _mm256_cmp_pd(_mm256_min_pd(y, y0), y2, _CMP_GT_OQ)));
    const __m256d held = _mm256_and_pd(_mm256_and_pd(_mm256_cmp_pd(px, x1, _CMP_GE_OQ), _mm256_cmp_pd(px, x2, _CMP_LE_OQ)),
                                       _mm256_and_pd(_mm256_cmp_pd(py, y1, _CMP_GE_OQ), _mm256_cmp_pd(py, y2, _CMP_LE_OQ)));
    const int seen = _mm256_movemask_pd(_mm256_andnot_pd(off, held));
    // Four slots of (step x, step y, x, y), one a lane.
    const __m256d lo = _mm256_unpacklo_pd(dx, dy), hi = _mm256_unpackhi_pd(dx, dy);
    const __m256d plo = _mm256_unpacklo_pd(px, py), phi = _mm256_unpackhi_pd(px, py);
    const __m256d rows[4] = {_mm256_permute2f128_pd(lo, plo, 0x20), _mm256_permute2f128_pd(hi, phi, 0x20),
                             _mm256_permute2f128_pd(lo, plo, 0x31), _mm256_permute2f128_pd(hi, phi, 0x31)};
    for (int k = 0; k < 4; ++k) {
        Segment& seg = slots[count];
        _mm256_storeu_pd(&seg.ca, rows[k]);
        seg.iiv = (seen >> k) & 1;
        count += (place >> k) & 1;
    }
    _mm256_storeu_pd(out.x, x);
    _mm256_storeu_pd(out.y, y);
    return true;
}
bool hasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#else
bool layQuartersAvx2(const QuarterPoint& in, QuarterSamples& out, Segment* slots, int& count, double& travelled) {
    return layQuartersBase(in, out, slots, count, travelled);
}
bool hasAvx2() { return false; }
#endif

bool layQuarters(const QuarterPoint& in, QuarterSamples& out, Segment* slots, int& count, double& travelled) {
    static const auto pick = hasAvx2() ? layQuartersAvx2 : layQuartersBase;
    return pick(in, out, slots, count, travelled);
}

} // namespace kv
