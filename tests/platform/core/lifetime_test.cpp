#include "platform/core/Lifetime.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace kv {

TEST(Lifetime, GuardedWorkRunsOnlyWhileItsOwnerLives) {
    auto owner = std::make_unique<Lifetime>();
    std::string heard;
    std::function<void(const std::string&)> answer = owner->guard([&](const std::string& text) { heard += text; });
    answer("a");
    answer("b");
    owner.reset();
    answer("c");
    EXPECT_EQ(heard, "ab");
}

} // namespace kv
