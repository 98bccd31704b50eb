/*
 * Keeps the highest reading so far: after 5000, a system time of 4990 still returns 5000.
 */
#include "platform/core/Clock.h"

#include <chrono>

namespace kv {

double WallClock::now() {
    using namespace std::chrono;
    double reading = duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
    if (reading > last_) last_ = reading;
    return last_;
}

} // namespace kv
