/*
 * Pins down the contract of the event sender: listeners run in the order they were added, adding
 * one twice or removing an absent one throws, and a dispatch works on the list as it stood when it
 * began. A last test checks the bounds of the random helper. Results are gathered in strings and
 * counters that the listeners capture by reference.
 */
#include "config/EventSender.h"
#include "game/RandomUtil.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace kv {

TEST(EventSender, ListenersTakeNothingTheSenderOrBothAndRunInOrder) {
    EventSender sender;
    std::string calls;
    auto none = EventSender::listener([&] { calls += "0"; });
    // Compares addresses, so a copy of the sender would be recorded as "?" and fail the test.
    auto one = EventSender::listener([&](EventSender& s) { calls += &s == &sender ? "1" : "?"; });
    auto two = EventSender::listener([&](EventSender&, const std::any& a) { calls += std::any_cast<std::string>(a); });
    sender.addListener(two);
    sender.addListener(none);
    sender.addListener(one);
    sender.dispatch(std::string("2"));
    // The digits show the order of adding: two, none, one. Sorting by kind of listener would give
    // another string.
    EXPECT_EQ(calls, "201");
}

TEST(EventSender, MembershipErrorsUseTheirTexts) {
    EventSender sender;
    auto listener = EventSender::listener([] {});
    sender.addListener(listener);
    EXPECT_TRUE(sender.hasListener(listener));
    try {
        sender.addListener(listener);
        // Reached when nothing was thrown; without it a silent second add would pass.
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "List already contains such listener");
    }
    sender.removeListener(listener);
    EXPECT_FALSE(sender.hasListener(listener));
    try {
        sender.removeListener(listener);
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "List doesn't contain such listener");
    }
}

TEST(EventSender, DispatchUsesASnapshot) {
    EventSender sender;
    int later = 0, first = 0;
    auto second = EventSender::listener([&] { ++later; });
    EventSender::ListenerPtr self;
    // The pointer is declared before the lambda because the lambda removes itself through it. The
    // first dispatch swaps self for second, yet second must wait: the counters read 1 and 0, then
    // 1 and 1.
    self = EventSender::listener([&](EventSender& s) {
        ++first;
        s.removeListener(self);
        s.addListener(second);
    });
    sender.addListener(self);
    sender.dispatch();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(later, 0);
    sender.dispatch();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(later, 1);
}

TEST(RandomUtil, GenerateRandomNeverReachesMax) {
    Random random(3);
    RandomUtil util(random);
    // An empty range gives its lower bound. Otherwise the upper bound is excluded, so (0, 3)
    // yields 0, 1 or 2.
    EXPECT_EQ(util.generateRandom(5, 5), 5);
    bool sawMin = false;
    for (int i = 0; i < 2000; ++i) {
        long long v = util.generateRandom(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        sawMin |= v == 0;
        long long big = util.randomInt();
        ASSERT_GE(big, 0);
        // Here the upper limit, the largest signed 32-bit value, is itself allowed.
        ASSERT_LE(big, 2147483647);
    }
    EXPECT_TRUE(sawMin);
}

} // namespace kv
