#include "render/QuarterLay.h"

#include "render/Avx2.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace kv {

#ifdef KV_AVX2_PATHS
namespace {
// The points lie apart on the heap, where the processor cannot guess the next: asking for the
// one some points ahead while laying this one keeps the layout from waiting on each in turn.
void ahead(const std::unique_ptr<SnakePoint>* pts, int i) {
    constexpr int kAhead = 8;
    if (i < kAhead) return;
    const SnakePoint* p = pts[i - kAhead].get();
    __builtin_prefetch(&p->xx);
    __builtin_prefetch(&p->fy);
}
// The curve from a through the control b to e at the four quarters t, one a lane, by repeated
// interpolation.
KV_AVX2_INLINE __m256d curve4(__m256d a, __m256d b, __m256d e, __m256d t) {
    const __m256d p = _mm256_add_pd(a, _mm256_mul_pd(_mm256_sub_pd(b, a), t));
    const __m256d q = _mm256_add_pd(b, _mm256_mul_pd(_mm256_sub_pd(e, b), t));
    return _mm256_add_pd(p, _mm256_mul_pd(_mm256_sub_pd(q, p), t));
}
// An entry's side where `entry` holds, else the side e itself. Only entries are cut to their cell,
// so that no lane converts a number out of range; a sixteenth is a power of two, so multiplying
// by it divides exactly.
KV_AVX2 __m256d side4(__m256d e, __m256d entry) {
    const __m256d cell = _mm256_cvtepi32_pd(_mm256_cvttpd_epi32(_mm256_mul_pd(_mm256_and_pd(entry, e), _mm256_set1_pd(16))));
    return _mm256_blendv_pd(e, _mm256_mul_pd(_mm256_add_pd(cell, _mm256_set1_pd(0.5)), _mm256_set1_pd(1.0 / 16)), entry);
}
// One step of the sums in the low lane, without a branch: `run` moves on, and `bad` gathers
// whether the step reaches `reachLimit` or more (or is not a number). `sepIf` is the spacing
// where the step has a length, else 0: only a step with a length places an image. The reach less
// `sepIf` is negative exactly where the reach falls short of it (a difference of doubles is zero
// only where they are equal), so its sign picks the remainder, and where the step has no length
// both choices are the reach itself: the chain of sums waits on an add, a subtract and a blend.
KV_AVX2 __m128d spaceOne(__m128d length, __m128d sepIf, __m128d reachLimit, __m128d& run, __m128d& bad) {
    const __m128d reach = _mm_add_sd(run, length);
    bad = _mm_or_pd(bad, _mm_cmpnlt_sd(reach, reachLimit));
    const __m128d less = _mm_sub_sd(reach, sepIf);
    run = _mm_blendv_pd(less, reach, less);
    return less;
}

// A point's samples, the starts of its steps, its steps' lengths, and the trail point with the
// midpoint after it (m2), which the next curve starts from.
struct Sampled {
    alignas(32) double x[4], y[4];
    __m256d x0, y0, length;
    double px, py, m2x, m2y;
};
// Points are sampled this many ahead of the one whose sums are taken, so that their independent
// work fills the time the chain of sums waits on itself; a step that the sums cannot take ends
// the run, and the points sampled past it are sampled in vain.
constexpr int kLead = 4;
constexpr int kRing = 8; // a power of two above kLead: a slot is not written again while read

// What stays the same for every point of a run.
struct Fixed4 {
    __m256d t, tBefore, sign, limit, table, sep, x1, y1, x2, y2; // tBefore: each lane the quarter before
};

// Samples the point after `prev` (the curve from its m2 through its point to the midpoint
// before `point`). The numbers are broadcast straight from memory, a load, where a broadcast from
// a register is a shuffle, on the pipe that also takes the square roots and divisions. For the
// same reason each step's start is the curve again at the quarter before, which gives the very
// sample before to the bit, rather than the samples moved along a lane.
KV_AVX2_INLINE void sample(const Fixed4& f, const Sampled& prev, const SnakePoint& point, Sampled& out) {
    const __m256d half = _mm256_set1_pd(0.5); // halving is exact, as dividing by 2 is
    const __m256d px = _mm256_add_pd(_mm256_broadcast_sd(&point.xx), _mm256_broadcast_sd(&point.fx));
    const __m256d py = _mm256_add_pd(_mm256_broadcast_sd(&point.yy), _mm256_broadcast_sd(&point.fy));
    const __m256d cx = _mm256_broadcast_sd(&prev.px), cy = _mm256_broadcast_sd(&prev.py);
    const __m256d ax = _mm256_broadcast_sd(&prev.m2x), ay = _mm256_broadcast_sd(&prev.m2y);
    const __m256d m2x = _mm256_mul_pd(_mm256_add_pd(cx, px), half), m2y = _mm256_mul_pd(_mm256_add_pd(cy, py), half);
    const __m256d x = curve4(ax, cx, m2x, f.t), y = curve4(ay, cy, m2y, f.t);
    // The first step starts at the last sample before: the last lane of the one before.
    const __m256d x0 = _mm256_blend_pd(curve4(ax, cx, m2x, f.tBefore), _mm256_broadcast_sd(&prev.x[3]), 1);
    const __m256d y0 = _mm256_blend_pd(curve4(ay, cy, m2y, f.tBefore), _mm256_broadcast_sd(&prev.y[3]), 1);
    const __m256d ex = _mm256_andnot_pd(f.sign, _mm256_sub_pd(x, x0)), ey = _mm256_andnot_pd(f.sign, _mm256_sub_pd(y, y0));
    const __m256d entry =
        _mm256_and_pd(_mm256_and_pd(_mm256_cmp_pd(ex, f.limit, _CMP_LT_OQ), _mm256_cmp_pd(ey, f.limit, _CMP_LT_OQ)), f.table);
    const __m256d sx = side4(ex, entry), sy = side4(ey, entry);
    out.length = _mm256_sqrt_pd(_mm256_add_pd(_mm256_mul_pd(sx, sx), _mm256_mul_pd(sy, sy)));
    _mm256_store_pd(out.x, x);
    _mm256_store_pd(out.y, y);
    out.x0 = x0;
    out.y0 = y0;
    out.px = _mm256_cvtsd_f64(px);
    out.py = _mm256_cvtsd_f64(py);
    out.m2x = _mm256_cvtsd_f64(m2x);
    out.m2y = _mm256_cvtsd_f64(m2y);
}

// Images waiting for their places, in order: each one's step (from x0, y0 to x, y), the remainder
// after it and its length. Mostly under half of a point's four steps place an image: gathered,
// the images' divisions and tests are worked out four images at a time, not four steps.
constexpr int kStage = 64;
struct Staged {
    alignas(32) double x0[kStage + 4], y0[kStage + 4], x[kStage + 4], y[kStage + 4], after[kStage + 4], length[kStage + 4];
    int n = 0;
};

// For each set of four lanes, the order of 32-bit halves that moves those lanes to the front.
struct FrontOrders {
    alignas(32) int order[16][8]{};
    constexpr FrontOrders() {
        for (int mask = 0; mask < 16; ++mask) {
            int at = 0;
            for (int lane = 0; lane < 4; ++lane) {
                if (!((mask >> lane) & 1)) continue;
                order[mask][2 * at] = 2 * lane;
                order[mask][2 * at + 1] = 2 * lane + 1;
                ++at;
            }
        }
    }
};
constexpr FrontOrders kFront;

KV_AVX2_INLINE void stageLanes(double* to, __m256d v, __m256i order) {
    _mm256_storeu_pd(to, _mm256_castps_pd(_mm256_permutevar8x32_ps(_mm256_castpd_ps(v), order)));
}

// The sums of a sampled point's four steps, its images staged. False, with nothing changed,
// where a step reaches too far for the sums.
KV_AVX2_INLINE bool sum(const Fixed4& f, __m128d reachLimit, const Sampled& p, __m128d& travelled, Staged& st) {
    const __m256d length = p.length;
    const __m256d has = _mm256_cmp_pd(length, _mm256_setzero_pd(), _CMP_GT_OQ);
    const __m256d sepIf = _mm256_and_pd(has, f.sep);
    const __m128d lo = _mm256_castpd256_pd128(length), hi = _mm256_extractf128_pd(length, 1);
    const __m128d slo = _mm256_castpd256_pd128(sepIf), shi = _mm256_extractf128_pd(sepIf, 1);
    __m128d run = travelled, bad = _mm_setzero_pd();
    const __m128d l0 = spaceOne(lo, slo, reachLimit, run, bad);
    const __m128d r0 = run;
    const __m128d l1 = spaceOne(_mm_unpackhi_pd(lo, lo), _mm_unpackhi_pd(slo, slo), reachLimit, run, bad);
    const __m128d r1 = run;
    const __m128d l2 = spaceOne(hi, shi, reachLimit, run, bad);
    const __m128d r2 = run;
    const __m128d l3 = spaceOne(_mm_unpackhi_pd(hi, hi), _mm_unpackhi_pd(shi, shi), reachLimit, run, bad);
    if (_mm_movemask_pd(bad) & 1) return false;
    travelled = run;
    // A step places an image where it has a length and its reach less the spacing is not negative.
    const int placed = ~_mm256_movemask_pd(_mm256_set_m128d(_mm_unpacklo_pd(l2, l3), _mm_unpacklo_pd(l0, l1))) &
                       _mm256_movemask_pd(has);
    // The sums take the lengths from the lanes and give the remainders back into them without
    // a trip through memory, where a wide load would wait for narrow stores.
    const __m256d after = _mm256_set_m128d(_mm_unpacklo_pd(r2, run), _mm_unpacklo_pd(r0, r1));
    const __m256i order = _mm256_load_si256(reinterpret_cast<const __m256i*>(kFront.order[placed]));
    stageLanes(st.x0 + st.n, p.x0, order);
    stageLanes(st.y0 + st.n, p.y0, order);
    stageLanes(st.x + st.n, _mm256_load_pd(p.x), order);
    stageLanes(st.y + st.n, _mm256_load_pd(p.y), order);
    stageLanes(st.after + st.n, after, order);
    stageLanes(st.length + st.n, length, order);
    st.n += __builtin_popcount(static_cast<unsigned>(placed));
    return true;
}

// The places of `lanes` (1 to 4) staged images from `k`, into as many slots.
KV_AVX2_INLINE void placeFour(const Fixed4& f, const Staged& st, int k, Segment* slots, int lanes) {
    const __m256d x = _mm256_loadu_pd(st.x + k), y = _mm256_loadu_pd(st.y + k);
    const __m256d x0 = _mm256_loadu_pd(st.x0 + k), y0 = _mm256_loadu_pd(st.y0 + k);
    const __m256d length = _mm256_loadu_pd(st.length + k);
    const __m256d dx = _mm256_sub_pd(x, x0), dy = _mm256_sub_pd(y, y0);
    const __m256d before = _mm256_sub_pd(_mm256_add_pd(_mm256_loadu_pd(st.after + k), f.sep), length);
    const __m256d along = _mm256_div_pd(_mm256_sub_pd(f.sep, before), length);
    const __m256d ix = _mm256_add_pd(x0, _mm256_mul_pd(dx, along)), iy = _mm256_add_pd(y0, _mm256_mul_pd(dy, along));
    // As std::max and std::min do, the step's start wins where either is not a number.
    const __m256d off = _mm256_or_pd(_mm256_or_pd(_mm256_cmp_pd(_mm256_max_pd(x, x0), f.x1, _CMP_LT_OQ),
                                                  _mm256_cmp_pd(_mm256_min_pd(x, x0), f.x2, _CMP_GT_OQ)),
                                     _mm256_or_pd(_mm256_cmp_pd(_mm256_max_pd(y, y0), f.y1, _CMP_LT_OQ),
                                                  _mm256_cmp_pd(_mm256_min_pd(y, y0), f.y2, _CMP_GT_OQ)));
    const __m256d held = _mm256_and_pd(_mm256_and_pd(_mm256_cmp_pd(ix, f.x1, _CMP_GE_OQ), _mm256_cmp_pd(ix, f.x2, _CMP_LE_OQ)),
                                       _mm256_and_pd(_mm256_cmp_pd(iy, f.y1, _CMP_GE_OQ), _mm256_cmp_pd(iy, f.y2, _CMP_LE_OQ)));
    const int seen = _mm256_movemask_pd(_mm256_andnot_pd(off, held));
    // Four slots of (step x, step y, x, y), one a lane.
    const __m256d steps02 = _mm256_unpacklo_pd(dx, dy), steps13 = _mm256_unpackhi_pd(dx, dy);
    const __m256d at02 = _mm256_unpacklo_pd(ix, iy), at13 = _mm256_unpackhi_pd(ix, iy);
    const __m256d rows[4] = {_mm256_permute2f128_pd(steps02, at02, 0x20), _mm256_permute2f128_pd(steps13, at13, 0x20),
                             _mm256_permute2f128_pd(steps02, at02, 0x31), _mm256_permute2f128_pd(steps13, at13, 0x31)};
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j) {
        if (j >= lanes) break;
        _mm256_storeu_pd(&slots[j].ca, rows[j]);
        slots[j].iiv = ((seen >> j) & 1) != 0;
    }
}

// Places the staged images four at a time from slot `base` on, down to the last few, which stay
// staged unless `all`: those go as one group of fewer.
KV_AVX2_INLINE void placeStaged(const Fixed4& f, Staged& st, Segment* slots, int& base, bool all) {
    int k = 0;
    for (; k + 4 <= st.n; k += 4) placeFour(f, st, k, slots + base + k, 4);
    const int rest = st.n - k;
    if (all) {
        if (rest > 0) {
            // The lanes past the last image repeat it, so that every lane works out a number.
            for (int j = st.n; j < k + 4; ++j) {
                st.x0[j] = st.x0[st.n - 1], st.y0[j] = st.y0[st.n - 1], st.x[j] = st.x[st.n - 1], st.y[j] = st.y[st.n - 1];
                st.after[j] = st.after[st.n - 1], st.length[j] = st.length[st.n - 1];
            }
            placeFour(f, st, k, slots + base + k, rest);
        }
        base += st.n;
        st.n = 0;
        return;
    }
    for (int j = 0; j < rest; ++j) {
        st.x0[j] = st.x0[k + j], st.y0[j] = st.y0[k + j], st.x[j] = st.x[k + j], st.y[j] = st.y[k + j];
        st.after[j] = st.after[k + j], st.length[j] = st.length[k + j];
    }
    base += k;
    st.n = rest;
}
} // namespace

// Each lane does what the point-by-point layout does for its step, in the same order (the target
// has no fused multiply-add), so the two agree to the bit. The points are sampled kLead ahead of
// the sums, in the same loop: the samples and square roots of the points ahead overlap the one
// serial part, the chain of sums, instead of waiting for it or it for them.
KV_AVX2 int layQuartersAvx2(const QuarterFixed& f, QuarterRun& r, const std::unique_ptr<SnakePoint>* pts, int from, int to,
                            Segment* slots, int room) {
    static_assert(offsetof(Segment, sa) == 8 && offsetof(Segment, x) == 16 && offsetof(Segment, y) == 24,
                  "a segment's step and place are stored as four doubles in a row");
    const Fixed4 fixed{_mm256_loadu_pd(f.t),    _mm256_set_pd(f.t[2], f.t[1], f.t[0], f.t[0]),    _mm256_set1_pd(-0.0),   _mm256_set1_pd(15),
                       _mm256_castsi256_pd(_mm256_set1_epi64x(f.table ? -1 : 0)),
                       _mm256_set1_pd(f.sep),   _mm256_set1_pd(f.x1),   _mm256_set1_pd(f.y1),
                       _mm256_set1_pd(f.x2),    _mm256_set1_pd(f.y2)};
    // Under 31/16 spacings a step places one image: 31/16 is exact, so the limit lies within a
    // rounding of it, and the quotient of a reach below it by the spacing is under 2 - 2^-52,
    // whose floor is 1 however it rounds.
    const __m128d reachLimit = _mm_set1_pd(1.9375 * f.sep);
    // The points that may be laid: down to `to`, and while a whole point of the drawn length is
    // left. Taking whole numbers off rl while it stays above 0 is exact, so rl less the points
    // laid is what taking 1 off for each gives.
    const int most = r.rl >= 1 ? static_cast<int>(std::min<double>(from - to, std::floor(r.rl))) : 0;
    Sampled ring[kRing];
    // Before the first: its last sample, its last step's start, its point and the midpoint after.
    Sampled start{};
    start.x[3] = r.ax;
    start.y[3] = r.ay;
    start.px = r.cx;
    start.py = r.cy;
    start.m2x = r.m1x;
    start.m2y = r.m1y;
    const Sampled* last = &start;
    for (int k = 0; k < std::min(kLead, most); ++k) {
        ahead(pts, from - k);
        sample(fixed, k == 0 ? start : ring[k - 1], *pts[from - k], ring[k]);
    }
    __m128d travelled = _mm_set_sd(r.travelled);
    Staged st;
    int base = r.count, good = 0;
    for (; good < most && base + st.n + 4 <= room; ++good) {
        const Sampled& p = ring[good & (kRing - 1)];
        if (!sum(fixed, reachLimit, p, travelled, st)) break;
        last = &p;
        if (st.n > kStage - 4) placeStaged(fixed, st, slots, base, false);
        const int next = good + kLead;
        if (next < most) {
            ahead(pts, from - next);
            sample(fixed, ring[(next - 1) & (kRing - 1)], *pts[from - next], ring[next & (kRing - 1)]);
        }
    }
    placeStaged(fixed, st, slots, base, true);
    const int count = base;
    if (good == 0) return from;
    alignas(32) double ends[2][4];
    _mm256_store_pd(ends[0], _mm256_sub_pd(_mm256_load_pd(last->x), last->x0));
    _mm256_store_pd(ends[1], _mm256_sub_pd(_mm256_load_pd(last->y), last->y0));
    r = {last->x[3], last->y[3], last->m2x, last->m2y, last->px, last->py, _mm_cvtsd_f64(travelled), r.rl - good, count,
         ends[0][3], ends[1][3]};
    return from - good;
}
bool hasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// Four images a group: their steps and whether each is in view, gridTurn's grid point and its
// inverse root for those in the finest reach, and their turns blended over the steps of the rest.
KV_AVX2 int turnGridAvx2(const std::vector<double>& at2lt, Segment* segs, int from, int to, TurnCache& cache) {
    static_assert(sizeof(Segment) == 40 && offsetof(Segment, iiv) == 32, "a segment is its turn, its place and a flag");
    const double* roots = inverseRoots().data();
    const __m256d low = _mm256_set1_pd(-15), high = _mm256_set1_pd(15), eight = _mm256_set1_pd(8), mid = _mm256_set1_pd(128);
    const __m128i centre = _mm_set1_epi32(128);
    const __m256i bits = _mm256_set_epi64x(8, 4, 2, 1);
    int j = from;
    for (; j + 4 <= to; j += 4) {
        Segment* g = segs + j;
        const __m256d s01 = _mm256_set_m128d(_mm_loadu_pd(&g[1].ca), _mm_loadu_pd(&g[0].ca));
        const __m256d s23 = _mm256_set_m128d(_mm_loadu_pd(&g[3].ca), _mm_loadu_pd(&g[2].ca));
        // Lanes 0, 2, 1, 3 hold images 0, 1, 2, 3: the unpacks keep to the halves.
        const __m256d ca = _mm256_unpacklo_pd(s01, s23), sa = _mm256_unpackhi_pd(s01, s23);
        const int seen = g[0].iiv | g[1].iiv << 1 | g[2].iiv << 2 | g[3].iiv << 3;
        // Images 0..3 in lanes 0, 2, 1, 3.
        const int seenLanes = (seen & 1) | (seen >> 1 & 1) << 2 | (seen >> 2 & 1) << 1 | (seen >> 3 & 1) << 3;
        const __m256d inView = _mm256_castsi256_pd(_mm256_cmpeq_epi64(_mm256_and_si256(_mm256_set1_epi64x(seenLanes), bits), bits));
        const __m256d fine = _mm256_and_pd(
            inView, _mm256_and_pd(_mm256_and_pd(_mm256_cmp_pd(ca, low, _CMP_GE_OQ), _mm256_cmp_pd(ca, high, _CMP_LT_OQ)),
                                  _mm256_and_pd(_mm256_cmp_pd(sa, low, _CMP_GE_OQ), _mm256_cmp_pd(sa, high, _CMP_LT_OQ))));
        const int fineLanes = _mm256_movemask_pd(fine);
        // Lanes out of the reach take the centre, so that every lane reads the table in range.
        const __m256d fineCa = _mm256_and_pd(fine, ca), fineSa = _mm256_and_pd(fine, sa);
        const __m128i row = _mm_sub_epi32(_mm256_cvttpd_epi32(_mm256_add_pd(_mm256_mul_pd(eight, fineSa), mid)), centre);
        const __m128i col = _mm_sub_epi32(_mm256_cvttpd_epi32(_mm256_add_pd(_mm256_mul_pd(eight, fineCa), mid)), centre);
        const __m128i n = _mm_add_epi32(_mm_mullo_epi32(row, row), _mm_mullo_epi32(col, col));
        const __m256d inverse = _mm256_mask_i32gather_pd(_mm256_setzero_pd(), roots, n, _mm256_castsi256_pd(_mm256_set1_epi64x(-1)), 8);
        const __m256d centred = _mm256_castsi256_pd(_mm256_cvtepi32_epi64(_mm_cmpeq_epi32(n, _mm_setzero_si128())));
        // The centre's turn is (1, 0).
        const __m256d c = _mm256_blendv_pd(_mm256_mul_pd(_mm256_cvtepi32_pd(col), inverse), _mm256_set1_pd(1), centred);
        const __m256d s = _mm256_andnot_pd(centred, _mm256_mul_pd(_mm256_cvtepi32_pd(row), inverse));
        const __m256d tc = _mm256_blendv_pd(ca, c, fine), ts = _mm256_blendv_pd(sa, s, fine);
        const __m256d t01 = _mm256_unpacklo_pd(tc, ts), t23 = _mm256_unpackhi_pd(tc, ts);
        _mm_storeu_pd(&g[0].ca, _mm256_castpd256_pd128(t01));
        _mm_storeu_pd(&g[1].ca, _mm256_extractf128_pd(t01, 1));
        _mm_storeu_pd(&g[2].ca, _mm256_castpd256_pd128(t23));
        _mm_storeu_pd(&g[3].ca, _mm256_extractf128_pd(t23, 1));
        // Images in view out of the finest reach, back in image order.
        int rest = seenLanes & ~fineLanes;
        rest = (rest & 1) | (rest >> 2 & 1) << 1 | (rest >> 1 & 1) << 2 | (rest >> 3 & 1) << 3;
        for (; rest != 0; rest &= rest - 1) turnStep(at2lt, g[__builtin_ctz(rest)], cache);
    }
    return j;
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

int turnGrid(const std::vector<double>& at2lt, Segment* segs, int from, int to, TurnCache& cache) {
#ifdef KV_AVX2_PATHS
    if (hasAvx2()) return turnGridAvx2(at2lt, segs, from, to, cache);
#endif
    (void)at2lt, (void)segs, (void)to, (void)cache;
    return from;
}

} // namespace kv
