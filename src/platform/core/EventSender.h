#pragma once

#include "platform/core/Signal.h"

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace kv {

// The app-wide announcement list: a Signal whose listeners are kept by identity. A listener takes
// nothing, the sender, or the sender and the dispatched argument; one that takes more does not
// compile. Keep the pointer that `listener` returns to remove it again.
class EventSender {
public:
    using Call = std::function<void(EventSender&, const std::any&)>;
    struct Listener {
        Call call;
    };
    using ListenerPtr = std::shared_ptr<const Listener>;

    // Wraps `f` as a listener that can be added to any sender.
    template <class F>
    static ListenerPtr listener(F f) {
        if constexpr (std::is_invocable_v<F&>) {
            return std::make_shared<Listener>(Listener{[f](EventSender&, const std::any&) mutable { f(); }});
        } else if constexpr (std::is_invocable_v<F&, EventSender&>) {
            return std::make_shared<Listener>(Listener{[f](EventSender& s, const std::any&) mutable { f(s); }});
        } else {
            static_assert(std::is_invocable_v<F&, EventSender&, const std::any&>,
                          "a listener takes at most two arguments: the sender and the argument");
            return std::make_shared<Listener>(Listener{[f](EventSender& s, const std::any& a) mutable { f(s, a); }});
        }
    }

    // Throws std::logic_error "List already contains such listener".
    void addListener(const ListenerPtr& listener);
    // Throws std::logic_error "List doesn't contain such listener".
    void removeListener(const ListenerPtr& listener);
    // Whether `listener` is on the list now.
    bool hasListener(const ListenerPtr& listener) const;
    // Calls the list as it was when the dispatch began, in order: listeners added meanwhile wait
    // for the next dispatch, and those removed meanwhile are still called by this one.
    void dispatch(const std::any& argument = {});

private:
    // The number of the dispatch after which a removed listener is no longer called.
    using Removal = std::shared_ptr<uint64_t>;

    struct Member {
        ListenerPtr listener;
        Removal removal;
        Connection connection;
    };

    // Shared with the dispatches under way, so that a listener may destroy the sender.
    struct State {
        std::vector<Member> members;
        // Removed during a dispatch: their subscriptions end once no dispatch runs.
        std::vector<Connection> leaving;
        uint64_t dispatches = 0;
        int running = 0;
    };

    Signal<EventSender&, const std::any&, uint64_t> signal_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace kv
