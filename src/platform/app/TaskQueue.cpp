#include "platform/app/TaskQueue.h"

#include "platform/app/ErrorGuard.h"

#include <utility>

namespace kv {

void TaskQueue::post(Task task) {
    std::lock_guard lock(mutex_);
    bool wasEmpty = pending_.empty();
    pending_.push_back(std::move(task));
    if (wasEmpty && waker_) waker_();
}

void TaskQueue::runPending(const ErrorSink& onError) {
    // The batch is taken out of the member so that a task calling runPending again only sees
    // the tasks posted after this round began.
    std::vector<Task> batch = std::move(spare_);
    batch.clear();
    {
        std::lock_guard lock(mutex_);
        batch.swap(pending_);
    }
    for (Task& task : batch) {
        try {
            task();
        } catch (...) {
            deliverException(onError, std::current_exception());
        }
    }
    batch.clear();
    if (batch.capacity() > spare_.capacity()) spare_ = std::move(batch);
}

bool TaskQueue::empty() const {
    std::lock_guard lock(mutex_);
    return pending_.empty();
}

void TaskQueue::setWaker(std::function<void()> waker) {
    std::lock_guard lock(mutex_);
    waker_ = std::move(waker);
}

} // namespace kv
