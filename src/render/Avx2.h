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

} // namespace kv
