#pragma once

#include <exception>
#include <functional>
#include <mutex>
#include <vector>

namespace kv {

// Work handed to the main thread. Any thread may post (HTTP workers, the audio thread, ...);
// only the main thread runs the tasks, so the game itself never needs a lock.
class TaskQueue {
public:
    using Task = std::function<void()>;
    using ErrorSink = std::function<void(std::exception_ptr)>;

    // Queues `task` for the main thread's next round; safe from any thread.
    void post(Task task);
    // Runs the tasks posted before this call, in post order. Tasks posted meanwhile wait for
    // the next round, so a task that re-posts itself cannot starve the frame.
    // A throwing task goes to `onError` (or the log when none is given) and the rest still run.
    void runPending(const ErrorSink& onError = {});
    // True when no task waits.
    bool empty() const;
    // Called (under the queue's lock, from the posting thread) when a task arrives in an empty
    // queue, so that a main loop sleeping for events wakes up. Empty to stop waking.
    void setWaker(std::function<void()> waker);

private:
    mutable std::mutex mutex_;
    std::vector<Task> pending_;
    std::vector<Task> spare_;  // the last round's storage, reused by the next
    std::function<void()> waker_;
};

} // namespace kv
