#pragma once

#include "game/world/World.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace kv {

// The table distances (World::tableDistance) of two steps at once, from (x, y) at a to (x, y) at
// b and from b to (x, y) at c, into out[0] and out[1]. Two square roots in one instruction take
// the time of one: the body layout measures every sampled step of every visible body, and its
// square roots are what the layout waits on. `table` is whether the distance table is built.
// The lanes do what tableDistance does, in the same order, so the lengths agree to the bit.
inline void stepLengths(const World& world, bool table, const double* a, const double* b, const double* c, double* out) {
#ifdef __SSE2__
    (void)world;
    const __m128d sign = _mm_set1_pd(-0.0), limit = _mm_set1_pd(15);
    // The steps' sides, and each one's entry sides (World::dist16Side) where its two are under 15.
    auto sides = [&](const double* from, const double* to) {
        const __m128d d = _mm_andnot_pd(sign, _mm_sub_pd(_mm_loadu_pd(to), _mm_loadu_pd(from)));
        if (!table || _mm_movemask_pd(_mm_cmplt_pd(d, limit)) != 3) return d;
        const __m128d cell = _mm_cvtepi32_pd(_mm_cvttpd_epi32(_mm_mul_pd(d, _mm_set1_pd(16))));
        // A sixteenth is a power of two: multiplying by it divides exactly.
        return _mm_mul_pd(_mm_add_pd(cell, _mm_set1_pd(0.5)), _mm_set1_pd(1.0 / 16));
    };
    const __m128d s0 = sides(a, b), s1 = sides(b, c);
    const __m128d x = _mm_unpacklo_pd(s0, s1), y = _mm_unpackhi_pd(s0, s1);
    _mm_storeu_pd(out, _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(x, x), _mm_mul_pd(y, y))));
#else
    (void)table;
    out[0] = world.tableDistance(b[0] - a[0], b[1] - a[1]);
    out[1] = world.tableDistance(c[0] - b[0], c[1] - b[1]);
#endif
}

} // namespace kv
