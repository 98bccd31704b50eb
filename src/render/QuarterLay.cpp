#include "render/QuarterLay.h"

#include <algorithm>
#include <cstddef>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace kv {

#if defined(__x86_64__) && defined(__GNUC__)
namespace {
#define KV_AVX2 __attribute__((target("avx2")))
// The points lie apart on the heap, where the processor cannot guess the next: asking for the
// one some points ahead while laying this one keeps the layout from waiting on each in turn.
void ahead(const std::unique_ptr<SnakePoint>* pts, int i) {
    constexpr int kAhead = 8;
    if (i < kAhead) return;
    const SnakePoint* p = pts[i - kAhead].get();
    __builtin_prefetch(&p->xx);
    __builtin_prefetch(&p->fy);
}
// The curve from m1 through c to m2 at the four quarters t, one a lane.
KV_AVX2 __m256d curve4(double m1, double c, double m2, __m256d t) {
    const __m256d a = _mm256_set1_pd(m1), b = _mm256_set1_pd(c), e = _mm256_set1_pd(m2);
    const __m256d p = _mm256_add_pd(a, _mm256_mul_pd(_mm256_sub_pd(b, a), t));
    const __m256d q = _mm256_add_pd(b, _mm256_mul_pd(_mm256_sub_pd(e, b), t));
    return _mm256_add_pd(p, _mm256_mul_pd(_mm256_sub_pd(q, p), t));
}
// Each step's start: the sample before, the first step starting at the last lane of `before`.
KV_AVX2 __m256d starts4(__m256d v, __m256d before) {
    return _mm256_blend_pd(_mm256_permute4x64_pd(v, _MM_SHUFFLE(2, 1, 0, 0)), _mm256_permute4x64_pd(before, _MM_SHUFFLE(3, 3, 3, 3)), 1);
}
// An entry's side where `entry` holds, else the side e itself. Only entries are cut to their cell,
// so that no lane converts a number out of range; a sixteenth is a power of two, so multiplying
// by it divides exactly.
KV_AVX2 __m256d side4(__m256d e, __m256d entry) {
    const __m256d cell = _mm256_cvtepi32_pd(_mm256_cvttpd_epi32(_mm256_mul_pd(_mm256_and_pd(entry, e), _mm256_set1_pd(16))));
    return _mm256_blendv_pd(e, _mm256_mul_pd(_mm256_add_pd(cell, _mm256_set1_pd(0.5)), _mm256_set1_pd(1.0 / 16)), entry);
}
// One step of the sums in the low lanes, without a branch: `run` moves on, and `bad` gathers
// whether the step reaches `reachLimit` or more (or is not a number). `sepIf` is the spacing
// where the step has a length, else 0: only a step with a length places an image.
KV_AVX2 __m128d spaceOne(__m128d length, __m128d sep, __m128d sepIf, __m128d reachLimit, __m128d& run, __m128d& bad,
                         int& place, int k) {
    const __m128d reach = _mm_add_sd(run, length);
    bad = _mm_or_pd(bad, _mm_cmpnlt_sd(reach, reachLimit));
    const __m128d placed = _mm_and_pd(_mm_cmpge_sd(reach, sep), sepIf);
    run = _mm_sub_sd(reach, placed);
    place |= (_mm_movemask_pd(_mm_cmpneq_sd(placed, _mm_setzero_pd())) & 1) << k;
    return run;
}

// A batch of points: each one's samples, the starts of its steps, its steps' lengths, and the
// trail point with the midpoint after it (m2), which the next curve starts from.
constexpr int kBatch = 16;
struct Batch {
    __m256d x[kBatch], y[kBatch], x0[kBatch], y0[kBatch], length[kBatch];
    double px[kBatch], py[kBatch], m2x[kBatch], m2y[kBatch];
};
} // namespace

// The batch's samples and lengths first, all independent of one another; then the chain of
// sums through them, the one serial part, with each point's images placed after its sums. Apart,
// the square roots of many points overlap instead of each point waiting on its own. Each lane does
// what the point-by-point layout does for its step, in the same order (the target has no fused
// multiply-add), so the two agree to the bit.
KV_AVX2 int layQuartersAvx2(const QuarterFixed& f, QuarterRun& r, const std::unique_ptr<SnakePoint>* pts, int from, int to,
                            Segment* slots, int room) {
    static_assert(offsetof(Segment, sa) == 8 && offsetof(Segment, x) == 16 && offsetof(Segment, y) == 24,
                  "a segment's step and place are stored as four doubles in a row");
    const __m256d t = _mm256_loadu_pd(f.t);
    const __m256d sign = _mm256_set1_pd(-0.0), limit = _mm256_set1_pd(15);
    const __m256d table = _mm256_castsi256_pd(_mm256_set1_epi64x(f.table ? -1 : 0));
    const __m256d sep = _mm256_set1_pd(f.sep);
    // Under 31/16 spacings a step places one image: 31/16 is exact, so the limit lies within a
    // rounding of it, and the quotient of a reach below it by the spacing is under 2 - 2^-52,
    // whose floor is 1 however it rounds.
    const __m128d sep1 = _mm_set1_pd(f.sep), reachLimit = _mm_set1_pd(1.9375 * f.sep);
    const __m256d x1 = _mm256_set1_pd(f.x1), y1 = _mm256_set1_pd(f.y1), x2 = _mm256_set1_pd(f.x2), y2 = _mm256_set1_pd(f.y2);
    __m256d lastX = _mm256_set1_pd(r.ax), lastY = _mm256_set1_pd(r.ay), stepX = _mm256_set1_pd(r.lastX),
            stepY = _mm256_set1_pd(r.lastY);
    __m128d travelled = _mm_set_sd(r.travelled);
    double m1x = r.m1x, m1y = r.m1y, cx = r.cx, cy = r.cy, rl = r.rl;
    int count = r.count, i = from;
    Batch b;
    // The batches start small and grow: a step that the sums cannot take (see spaceOne) ends the
    // run, and the points sampled past it are sampled in vain.
    for (int size = 4;; size = std::min(2 * size, kBatch)) {
        const int most = std::min(size, i - to);
        int n = 0;
        double left = rl;
        __m256d px0 = lastX, py0 = lastY;
        double ax = m1x, ay = m1y, bx = cx, by = cy;
        for (; n < most && left >= 1; ++n, left -= 1) {
            ahead(pts, i - n);
            const SnakePoint& point = *pts[i - n];
            const double px = point.xx + point.fx, py = point.yy + point.fy;
            const double m2x = (bx + px) / 2, m2y = (by + py) / 2;
            const __m256d x = curve4(ax, bx, m2x, t), y = curve4(ay, by, m2y, t);
            const __m256d x0 = starts4(x, px0), y0 = starts4(y, py0);
            const __m256d ex = _mm256_andnot_pd(sign, _mm256_sub_pd(x, x0)), ey = _mm256_andnot_pd(sign, _mm256_sub_pd(y, y0));
            const __m256d entry =
                _mm256_and_pd(_mm256_and_pd(_mm256_cmp_pd(ex, limit, _CMP_LT_OQ), _mm256_cmp_pd(ey, limit, _CMP_LT_OQ)), table);
            const __m256d sx = side4(ex, entry), sy = side4(ey, entry);
            b.length[n] = _mm256_sqrt_pd(_mm256_add_pd(_mm256_mul_pd(sx, sx), _mm256_mul_pd(sy, sy)));
            b.x[n] = x;
            b.y[n] = y;
            b.x0[n] = x0;
            b.y0[n] = y0;
            b.px[n] = px;
            b.py[n] = py;
            b.m2x[n] = m2x;
            b.m2y[n] = m2y;
            px0 = x;
            py0 = y;
            ax = m2x;
            ay = m2y;
            bx = px;
            by = py;
        }
        // The images of each point are placed right after its sums, so that their work fills
        // the time the sums of the next point wait on one another.
        int good = 0;
        for (; good < n && count + 4 <= room; ++good) {
            const __m256d length = b.length[good];
            const __m256d sepIf = _mm256_and_pd(_mm256_cmp_pd(length, _mm256_setzero_pd(), _CMP_GT_OQ), sep);
            const __m128d lo = _mm256_castpd256_pd128(length), hi = _mm256_extractf128_pd(length, 1);
            const __m128d slo = _mm256_castpd256_pd128(sepIf), shi = _mm256_extractf128_pd(sepIf, 1);
            __m128d run = travelled, bad = _mm_setzero_pd();
            int placed = 0;
            const __m128d r0 = spaceOne(lo, sep1, slo, reachLimit, run, bad, placed, 0);
            const __m128d r1 = spaceOne(_mm_unpackhi_pd(lo, lo), sep1, _mm_unpackhi_pd(slo, slo), reachLimit, run, bad, placed, 1);
            const __m128d r2 = spaceOne(hi, sep1, shi, reachLimit, run, bad, placed, 2);
            const __m128d r3 = spaceOne(_mm_unpackhi_pd(hi, hi), sep1, _mm_unpackhi_pd(shi, shi), reachLimit, run, bad, placed, 3);
            if (_mm_movemask_pd(bad) & 1) break;
            travelled = run;
            // The sums take the lengths from the lanes and give the remainders back into them
            // without a trip through memory, where a wide load would wait for narrow stores.
            const __m256d after = _mm256_set_m128d(_mm_unpacklo_pd(r2, r3), _mm_unpacklo_pd(r0, r1));
            const __m256d x = b.x[good], y = b.y[good], x0 = b.x0[good], y0 = b.y0[good];
            const __m256d dx = _mm256_sub_pd(x, x0), dy = _mm256_sub_pd(y, y0);
            const __m256d before = _mm256_sub_pd(_mm256_add_pd(after, sep), length);
            const __m256d along = _mm256_div_pd(_mm256_sub_pd(sep, before), length);
            const __m256d ix = _mm256_add_pd(x0, _mm256_mul_pd(dx, along)), iy = _mm256_add_pd(y0, _mm256_mul_pd(dy, along));
            // As std::max and std::min do, the step's start wins where either is not a number.
            const __m256d off = _mm256_or_pd(
                _mm256_or_pd(_mm256_cmp_pd(_mm256_max_pd(x, x0), x1, _CMP_LT_OQ), _mm256_cmp_pd(_mm256_min_pd(x, x0), x2, _CMP_GT_OQ)),
                _mm256_or_pd(_mm256_cmp_pd(_mm256_max_pd(y, y0), y1, _CMP_LT_OQ), _mm256_cmp_pd(_mm256_min_pd(y, y0), y2, _CMP_GT_OQ)));
            const __m256d held = _mm256_and_pd(_mm256_and_pd(_mm256_cmp_pd(ix, x1, _CMP_GE_OQ), _mm256_cmp_pd(ix, x2, _CMP_LE_OQ)),
                                               _mm256_and_pd(_mm256_cmp_pd(iy, y1, _CMP_GE_OQ), _mm256_cmp_pd(iy, y2, _CMP_LE_OQ)));
            const int seen = _mm256_movemask_pd(_mm256_andnot_pd(off, held));
            // Four slots of (step x, step y, x, y), one a lane.
            const __m256d steps02 = _mm256_unpacklo_pd(dx, dy), steps13 = _mm256_unpackhi_pd(dx, dy);
            const __m256d at02 = _mm256_unpacklo_pd(ix, iy), at13 = _mm256_unpackhi_pd(ix, iy);
            const __m256d rows[4] = {_mm256_permute2f128_pd(steps02, at02, 0x20), _mm256_permute2f128_pd(steps13, at13, 0x20),
                                     _mm256_permute2f128_pd(steps02, at02, 0x31), _mm256_permute2f128_pd(steps13, at13, 0x31)};
#pragma GCC unroll 4
            for (int k = 0; k < 4; ++k) {
                Segment& seg = slots[count];
                _mm256_storeu_pd(&seg.ca, rows[k]);
                seg.iiv = ((seen >> k) & 1) != 0;
                count += (placed >> k) & 1;
            }
            stepX = dx;
            stepY = dy;
            rl -= 1;
        }
        if (good > 0) {
            lastX = b.x[good - 1];
            lastY = b.y[good - 1];
            m1x = b.m2x[good - 1];
            m1y = b.m2y[good - 1];
            cx = b.px[good - 1];
            cy = b.py[good - 1];
            i -= good;
        }
        if (good < n || n < size) break;
    }
    alignas(32) double ends[4][4];
    _mm256_store_pd(ends[0], lastX);
    _mm256_store_pd(ends[1], lastY);
    _mm256_store_pd(ends[2], stepX);
    _mm256_store_pd(ends[3], stepY);
    r = {ends[0][3], ends[1][3], m1x, m1y, cx, cy, _mm_cvtsd_f64(travelled), rl, count, ends[2][3], ends[3][3]};
    return i;
}
bool hasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#else
int layQuartersAvx2(const QuarterFixed&, QuarterRun&, const std::unique_ptr<SnakePoint>*, int from, int, Segment*, int) {
    return from;
}
bool hasAvx2() { return false; }
#endif

int layQuarters(const QuarterFixed& f, QuarterRun& r, const std::unique_ptr<SnakePoint>* pts, int from, int to,
                Segment* slots, int room) {
    return hasAvx2() ? layQuartersAvx2(f, r, pts, from, to, slots, room) : from;
}

} // namespace kv
