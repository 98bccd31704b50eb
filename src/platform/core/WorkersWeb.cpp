#include "platform/core/Workers.h"

namespace kv {

// The page runs without threads (no shared memory without cross-origin isolation): the work runs
// where it is handed over, and its future is ready when run() returns.

const std::launch kAsideLaunch = std::launch::deferred;

unsigned usableProcessors() { return 1; }

unsigned Workers::defaultThreads(unsigned) { return 0; }

Workers::Workers(unsigned) {}

Workers::~Workers() = default;

void Workers::push(std::function<void()> job) { job(); }

} // namespace kv
