#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace kv {

// A list of callbacks fired in subscription order. Subscriptions live as long as the signal.
template <class... Args>
class Signal {
public:
    using Slot = std::function<void(Args...)>;

    void subscribe(Slot slot) { slots_.push_back(std::move(slot)); }
    void clear() { slots_.clear(); }
    bool empty() const { return slots_.empty(); }
    void operator()(Args... args) const {
        for (size_t i = 0; i < slots_.size(); ++i) slots_[i](args...);
    }

private:
    std::vector<Slot> slots_;
};

} // namespace kv
