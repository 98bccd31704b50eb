#pragma once

#include "platform/core/Clock.h"

#include <functional>
#include <vector>

namespace kv {

// One-shot timers of the services, run from the frame loop: a timer fires in the first advance()
// at or after its due time on the clock.
class Timers {
public:
    // Due times are read on `clock`.
    explicit Timers(Clock& clock) : clock_(clock) {}

    // Runs `task` once, `ms` from now; the id cancels it.
    int after(double ms, std::function<void()> task);
    // Cancelling a timer that fired or was cancelled already does nothing.
    void cancel(int id);
    void advance();

private:
    struct Entry {
        int id;
        double due;
        std::function<void()> task;
    };
    Clock& clock_;
    std::vector<Entry> entries_;
    int lastId_ = 0;
};

} // namespace kv
