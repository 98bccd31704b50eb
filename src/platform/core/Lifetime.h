#pragma once

#include <memory>
#include <utility>

namespace kv {

// The one liveness token: work that may run after its owner is gone (network answers, dialog
// answers, tasks on the main-thread queue) is wrapped by guard() and then does nothing. Keep it
// as a member declared after everything the wrapped work touches.
class Lifetime {
public:
    Lifetime() = default;
    // A copy would share the token and outlive its owner; each owner gets its own.
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    // `f` wrapped so that it runs only while this object lives.
    template <class F>
    auto guard(F f) const {
        return [token = std::weak_ptr<const int>(token_), f = std::move(f)](auto&&... args) {
            if (token.lock()) f(std::forward<decltype(args)>(args)...);
        };
    }

private:
    std::shared_ptr<const int> token_ = std::make_shared<const int>(0);
};

} // namespace kv
