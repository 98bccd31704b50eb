#include "platform/core/Signal.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kv {
namespace {

TEST(Signal, AConnectionEndsWithItsOwner) {
    Signal<int> signal;
    std::vector<int> heard;
    Connection kept = signal.subscribe([&](int v) { heard.push_back(v); });
    {
        Connection scoped = signal.subscribe([&](int v) { heard.push_back(-v); });
        signal(1);
    }
    signal(2);
    // Moving hands the subscription over; the emptied connection ends nothing.
    Connection moved = std::move(kept);
    signal(3);
    moved = signal.subscribe([&](int v) { heard.push_back(10 * v); });
    signal(4);
    EXPECT_EQ(heard, (std::vector<int>{1, -1, 2, 3, 40}));
    moved.disconnect();
    EXPECT_TRUE(signal.empty());
}

// The slots run in order; each changes the subscriptions while the emission is under way.
TEST(Signal, SlotsMaySubscribeAndDisconnectWhileItRuns) {
    Signal<> signal;
    std::vector<std::string> heard;
    Connection self, later, added;
    std::optional<Connection> other;
    self = signal.subscribe([&, name = std::string("self")] {
        self.disconnect();
        // Its captures must still be there after it ended its own subscription.
        heard.push_back(name);
    });
    Connection remover = signal.subscribe([&] {
        heard.push_back("remover");
        other.reset();
        added = signal.subscribe([&] { heard.push_back("added"); });
    });
    other = signal.subscribe([&] { heard.push_back("other"); });
    later = signal.subscribe([&] { heard.push_back("later"); });
    signal();
    EXPECT_EQ(heard, (std::vector<std::string>{"self", "remover", "later"}));
    heard.clear();
    remover.disconnect();
    signal();
    EXPECT_EQ(heard, (std::vector<std::string>{"later", "added"}));
}

TEST(Signal, AConnectionOutlivingItsSignalDoesNothing) {
    auto signal = std::make_unique<Signal<int>>();
    int calls = 0;
    Connection connection = signal->subscribe([&](int) { ++calls; });
    EXPECT_TRUE(connection.connected());
    signal.reset();
    EXPECT_FALSE(connection.connected());
    connection.disconnect();
}

TEST(Signal, ASignalDestroyedByItsOwnSlotCallsNoMore) {
    auto signal = std::make_unique<Signal<>>();
    std::vector<std::string> heard;
    Connection first = signal->subscribe([&] {
        heard.push_back("first");
        signal.reset();
    });
    Connection second = signal->subscribe([&] { heard.push_back("second"); });
    (*signal)();
    EXPECT_EQ(heard, (std::vector<std::string>{"first"}));
    first.disconnect();
}

TEST(Signal, AThrowingSlotLeavesTheSignalWorking) {
    Signal<> signal;
    Connection thrower = signal.subscribe([] { throw std::runtime_error("slot"); });
    EXPECT_THROW(signal(), std::runtime_error);
    thrower.disconnect();
    EXPECT_TRUE(signal.empty());
    int calls = 0;
    Connection counter = signal.subscribe([&] { ++calls; });
    signal();
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace kv
