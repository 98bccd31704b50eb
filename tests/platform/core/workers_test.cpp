#include "platform/core/Workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace kv {
namespace {

TEST(Workers, EachPieceOfWorkGivesItsOwnResultOrItsError) {
    Workers workers(3);
    std::vector<std::future<int>> results;
    for (int i = 0; i < 50; ++i) results.push_back(workers.run([i] { return i * i; }));
    auto failing = workers.run([]() -> int { throw std::runtime_error("no"); });
    for (int i = 0; i < 50; ++i) EXPECT_EQ(results[static_cast<size_t>(i)].get(), i * i);
    EXPECT_THROW(failing.get(), std::runtime_error);
}

TEST(Workers, StoppingFinishesTheWorkAlreadyHandedOver) {
    std::atomic<int> done{0};
    {
        Workers workers(2);
        for (int i = 0; i < 200; ++i) workers.run([&done] { ++done; });
    }
    EXPECT_EQ(done.load(), 200);
}

TEST(Workers, DefaultCountIsOnePerOtherProcessorUpToThree) {
    struct Case {
        unsigned processors, threads;
    };
    for (Case c : {Case{0, 1}, Case{1, 1}, Case{2, 1}, Case{3, 2}, Case{4, 3}, Case{15, 3}, Case{128, 3}})
        EXPECT_EQ(Workers::defaultThreads(c.processors), c.threads) << c.processors;
}

} // namespace
} // namespace kv
