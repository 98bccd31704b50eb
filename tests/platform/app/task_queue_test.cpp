/*
 * Checks the queue that carries work from other threads to the one calling runPending. Post may be
 * called from any thread, while tasks run in rounds on the caller's thread, each round taking what
 * was queued when it began. The tests cover order, nested rounds, throwing tasks and the wake-up
 * call made when an empty queue gets its first task.
 */
#include "platform/app/TaskQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace kv {

TEST(TaskQueue, TasksFromManyThreadsRunExactlyOnceInPostOrderPerThread) {
    constexpr int kThreads = 6, kEach = 2000;
    TaskQueue queue;
    std::vector<std::vector<int>> seen(kThreads);  // touched only by the main thread
    std::atomic<int> running{kThreads};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // t is captured by value because the loop goes on changing it while the threads run.
            for (int i = 0; i < kEach; ++i) queue.post([&seen, t, i] { seen[t].push_back(i); });
            --running;
        });
    }
    // Drain while the threads are still posting, as the main loop does.
    while (running > 0) queue.runPending();
    for (auto& thread : threads) thread.join();
    // Tasks posted after the last round looked at the queue may still be waiting, so one more
    // round is needed once all threads have ended.
    queue.runPending();
    EXPECT_TRUE(queue.empty());
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<size_t>(kEach)) << "thread " << t;
        for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
    }
}

TEST(TaskQueue, TasksPostedWhileRunningWaitForTheNextRound) {
    TaskQueue queue;
    std::vector<std::string> order;
    queue.post([&] {
        order.push_back("first");
        queue.post([&] { order.push_back("posted by first"); });
        // The outer round has already taken "second", so the nested one finds just the task posted
        // a line earlier. That one runs before "second" for this reason.
        queue.runPending();  // a nested round sees only what was posted after this round began
    });
    queue.post([&] { order.push_back("second"); });
    queue.runPending();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "posted by first", "second"}));

    std::vector<int> rounds;
    // Without fixed rounds, a task that posts itself again would keep runPending from returning.
    std::function<void()> again = [&] {
        rounds.push_back(1);
        queue.post(again);
    };
    queue.post(again);
    queue.runPending();
    queue.runPending();
    EXPECT_EQ(rounds.size(), 2u);  // a task that re-posts itself runs once per round
    EXPECT_FALSE(queue.empty());
}

TEST(TaskQueue, ThrowingTaskIsReportedAndTheRestStillRun) {
    TaskQueue queue;
    std::vector<std::string> errors;
    int after = 0;
    queue.post([] { throw std::runtime_error("task failed"); });
    queue.post([&] { ++after; });
    queue.post([] { throw 7; });
    queue.post([&] { ++after; });
    // The handler gets each exception and the round goes on, even when the handler throws, as it
    // does for the 7. Both counting tasks run, so after ends at 2.
    queue.runPending([&](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            errors.push_back(e.what());
        } catch (...) {
            errors.push_back("other");
            throw std::logic_error("the handler itself fails");
        }
    });
    EXPECT_EQ(after, 2);
    EXPECT_EQ(errors, (std::vector<std::string>{"task failed", "other"}));
    // With no handler given, the exception must still not leave runPending.
    queue.post([] { throw std::runtime_error("no sink: logged"); });
    queue.runPending();
}

TEST(TaskQueue, WakesOnlyWhenTheQueueStopsBeingEmpty) {
    TaskQueue queue;
    int wakes = 0;
    queue.setWaker([&] { ++wakes; });
    queue.post([] {});
    queue.post([] {});
    // The second post finds a task already waiting, and the wake-up for the first one covers both.
    EXPECT_EQ(wakes, 1);
    queue.runPending();
    queue.post([] {});
    EXPECT_EQ(wakes, 2);
    queue.setWaker({});
    // The queue is emptied first, since a post to a queue with tasks in it would not wake anyone
    // and the last check would prove nothing.
    queue.runPending();
    queue.post([] {});
    EXPECT_EQ(wakes, 2);
}

} // namespace kv
