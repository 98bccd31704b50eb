#include "platform/core/Memory.h"

#include <cstdlib> // tells whether this is glibc: __GLIBC__ is defined only by a system header

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kv {

void returnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void limitAllocatorPools() {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 2);
#endif
}

} // namespace kv
