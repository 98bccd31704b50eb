#include "platform/core/EventSender.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace kv {

TEST(EventSender, ListenersTakeNothingTheSenderOrBothAndRunInOrder) {
    EventSender sender;
    std::string calls;
    auto none = EventSender::listener([&] { calls += "0"; });
    auto one = EventSender::listener([&](EventSender& s) { calls += &s == &sender ? "1" : "?"; });
    auto two = EventSender::listener([&](EventSender&, const std::any& a) { calls += std::any_cast<std::string>(a); });
    sender.addListener(two);
    sender.addListener(none);
    sender.addListener(one);
    sender.dispatch(std::string("2"));
    EXPECT_EQ(calls, "201");
}

TEST(EventSender, MembershipErrorsUseTheirTexts) {
    EventSender sender;
    auto listener = EventSender::listener([] {});
    sender.addListener(listener);
    EXPECT_TRUE(sender.hasListener(listener));
    try {
        sender.addListener(listener);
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

// A listener that removes one further down the list, while a dispatch nested in the first
// one runs: the outer dispatch still calls it, the nested one does not.
TEST(EventSender, RemovalReachesOnlyLaterDispatches) {
    EventSender sender;
    std::string calls;
    bool nested = false;
    auto last = EventSender::listener([&] { calls += "L"; });
    auto first = EventSender::listener([&](EventSender& s) {
        calls += "F";
        if (nested) return;
        nested = true;
        s.removeListener(last);
        s.dispatch();
    });
    sender.addListener(first);
    sender.addListener(last);
    sender.dispatch();
    EXPECT_EQ(calls, "FFL");
    sender.dispatch();
    EXPECT_EQ(calls, "FFLF");
    // Removed and added again during one dispatch: called once by it, at its old place.
    calls.clear();
    sender.addListener(last);
    auto again = EventSender::listener([&](EventSender& s) {
        calls += "A";
        s.removeListener(last);
        s.addListener(last);
    });
    sender.removeListener(first);
    sender.addListener(again);
    sender.dispatch();
    EXPECT_EQ(calls, "LA");
    sender.dispatch();
    EXPECT_EQ(calls, "LAAL");
}

TEST(EventSender, AListenerMayDestroyTheSender) {
    auto sender = std::make_unique<EventSender>();
    int after = 0;
    auto destroy = EventSender::listener([&] { sender.reset(); });
    auto later = EventSender::listener([&] { ++after; });
    sender->addListener(destroy);
    sender->addListener(later);
    sender->dispatch();
    EXPECT_EQ(sender, nullptr);
    EXPECT_EQ(after, 0);
}

} // namespace kv
