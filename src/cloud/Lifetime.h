#pragma once

#include <memory>
#include <utility>

namespace kv {

// Answers from the network may come after the object that asked is gone: callbacks wrapped by
// guard() then do nothing.
class Lifetime {
public:
    template <class F>
    auto guard(F f) const {
        return [token = std::weak_ptr<int>(token_), f = std::move(f)](auto&&... args) {
            if (token.lock()) f(std::forward<decltype(args)>(args)...);
        };
    }

private:
    std::shared_ptr<int> token_ = std::make_shared<int>(0);
};

} // namespace kv
