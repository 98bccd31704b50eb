#pragma once

namespace kv {

// Hands memory that was allocated and freed again back to the system. Worth calling after a
// burst of large temporary allocations on other threads (start-up's pictures): each thread's
// allocator keeps what it freed for itself, where the main thread can never use it again.
void returnFreedMemory();

// Lets the allocator keep only two pools for all threads. By default each thread that allocates
// gets a pool of its own (up to eight per processor), and what is still held or kept free there
// after start-up's bursts (pictures, the software GL's threads) stays resident for good: some
// 25 MB in a match. The game's threads seldom allocate at the same time, so sharing costs no
// time. Call it before the first threads start.
void limitAllocatorPools();

} // namespace kv
