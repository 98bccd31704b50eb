#pragma once

#include <any>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace kv {

// A listener list owned by a sender. A listener takes nothing, the sender, or the sender and the
// dispatched argument; one that takes more does not compile. Listeners are compared by identity,
// so keep the pointer that `listener` returns to remove it again.
class EventSender {
public:
    using Call = std::function<void(EventSender&, const std::any&)>;
    struct Listener {
        Call call;
    };
    using ListenerPtr = std::shared_ptr<const Listener>;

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
    bool hasListener(const ListenerPtr& listener) const;
    // Calls a snapshot of the list in order, so listeners may add or remove listeners meanwhile.
    void dispatch(const std::any& argument = {});

private:
    std::vector<ListenerPtr> listeners_;
};

} // namespace kv
