#pragma once

// The renderer's AVX2 paths: built on x86-64 with GCC or clang (KV_AVX2_PATHS), as functions of
// their own target, and taken only where the processor has AVX2 (hasAvx2). Everywhere else,
// the browser included, the one-at-a-time code does the work.
#if defined(__x86_64__) && defined(__GNUC__)
#define KV_AVX2_PATHS 1
#include <immintrin.h>
#define KV_AVX2 __attribute__((target("avx2")))
#define KV_AVX2_INLINE __attribute__((target("avx2"), always_inline)) inline
#endif

namespace kv {

// Whether the processor runs AVX2 code; false where the paths are not built.
bool hasAvx2();

#ifdef KV_AVX2_PATHS
// std::clamp(v, 0, most) lane by lane, as the one-at-a-time code clamps a hole's edges: max and
// min take their second operand where the comparison fails, a lane that is not a number included.
KV_AVX2_INLINE __m256d clampLanes(__m256d v, __m256d most) { return _mm256_min_pd(most, _mm256_max_pd(_mm256_setzero_pd(), v)); }
#endif

} // namespace kv
