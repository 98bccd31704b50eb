#pragma once

namespace kv {

// Hands memory that was allocated and freed again back to the system. Worth calling after a
// burst of large temporary allocations on other threads (start-up's pictures): each thread's
// allocator keeps what it freed for itself, where the main thread can never use it again.
void returnFreedMemory();

} // namespace kv
