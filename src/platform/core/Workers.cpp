#include "platform/core/Workers.h"

#include <algorithm>

#include <sched.h>

namespace kv {

namespace {
constexpr unsigned kMaxDefaultThreads = 3;
}

const std::launch kAsideLaunch = std::launch::async;

unsigned usableProcessors() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

unsigned Workers::defaultThreads(unsigned processors) {
    return std::clamp(processors, 2u, kMaxDefaultThreads + 1) - 1;
}

Workers::Workers(unsigned threads) {
    if (threads == 0) threads = defaultThreads(usableProcessors());
    threads_.reserve(threads);
    for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { serve(); });
}

Workers::~Workers() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void Workers::push(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push(std::move(job));
    }
    wake_.notify_one();
}

void Workers::serve() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return; // stopping, and nothing is left to do
            job = std::move(jobs_.front());
            jobs_.pop();
        }
        job(); // a packaged task keeps its exception for the future
    }
}

} // namespace kv
