#pragma once

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace kv {

// A box grown point by point from a first point, as a body's bounds are measured. With SSE2
// both axes move in one pair, which spares the pass over a body half its comparisons. The pair's
// min and max choose as std::min and std::max do (the held side unless the point lies strictly
// beyond it), so the box is the same to the bit either way.
class Box {
public:
    Box(double x, double y) {
#ifdef __SSE2__
        lo = hi = _mm_set_pd(y, x);
#else
        x1 = x2 = x;
        y1 = y2 = y;
#endif
    }

    // Takes in the point (x, y).
    void add(double x, double y) {
#ifdef __SSE2__
        const __m128d p = _mm_set_pd(y, x);
        lo = _mm_min_pd(p, lo);
        hi = _mm_max_pd(p, hi);
#else
        x1 = std::min(x1, x);
        y1 = std::min(y1, y);
        x2 = std::max(x2, x);
        y2 = std::max(y2, y);
#endif
    }

    // The smallest x and y, then the largest.
    void read(double& minX, double& minY, double& maxX, double& maxY) const {
#ifdef __SSE2__
        minX = _mm_cvtsd_f64(lo);
        minY = _mm_cvtsd_f64(_mm_unpackhi_pd(lo, lo));
        maxX = _mm_cvtsd_f64(hi);
        maxY = _mm_cvtsd_f64(_mm_unpackhi_pd(hi, hi));
#else
        minX = x1;
        minY = y1;
        maxX = x2;
        maxY = y2;
#endif
    }

private:
#ifdef __SSE2__
    __m128d lo, hi; // x in the low lane, y in the high one
#else
    double x1, y1, x2, y2;
#endif
};

} // namespace kv
