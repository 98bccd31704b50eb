#pragma once

#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <queue>
#include <thread>
#include <type_traits>
#include <vector>

namespace kv {

// The processors this process may run on (a container or `taskset` may allow fewer than the
// machine has).
unsigned usableProcessors();

// How runAside() starts its work: on a thread of its own, or where there are no threads (the
// page) when its result is first asked for.
extern const std::launch kAsideLaunch;

// One piece of work beside the caller's, for work that takes long and is waited for late.
template <class F> auto runAside(F work) { return std::async(kAsideLaunch, std::move(work)); }

// A few threads that run pure work (no display, no shared state) handed to them in order. Each
// piece of work gives a future; an exception thrown by the work comes out of the future's get().
// The destructor finishes the work already handed over, then stops the threads.
class Workers {
public:
    // `threads` 0: defaultThreads(usableProcessors()).
    explicit Workers(unsigned threads = 0);
    // One per processor beyond the caller's, at least one and at most three: the work is short
    // and memory-bound, so more threads only fight over memory and start-up time.
    static unsigned defaultThreads(unsigned processors);
    ~Workers();
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    // Hands `work` to a thread; its result, or what it threw, comes out of the future.
    template <class F>
    auto run(F work) -> std::future<std::invoke_result_t<F>> {
        auto task = std::make_shared<std::packaged_task<std::invoke_result_t<F>()>>(std::move(work));
        auto result = task->get_future();
        push([task] { (*task)(); });
        return result;
    }

private:
    void push(std::function<void()> job);
    void serve();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::queue<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace kv
