#include "platform/net/Loopback.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace kv {
namespace {

TEST(Loopback, PlainHttpOnlyToThisMachine) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"https://cloud.example/parse/", true},
        {"HTTPS://cloud.example/parse/", true},
        {"http://127.0.0.1:1337/parse/", true},
        {"http://127.255.3.4/parse/", true},
        {"http://localhost:1337/parse/", true},
        {"http://LocalHost/parse/", true},
        {"http://[::1]:1337/parse/", true},
        {"http://user:pass@127.0.0.1:1337/parse/", true},
        // Names that only look local.
        {"http://127.0.0.1.example.com/parse/", false},
        {"http://127.example.com/", false},
        {"http://localhost.example.com/", false},
        {"http://localhost.attacker/", false},
        {"http://127.0.0.1@cloud.example/parse/", false},
        {"http://127.0.0.1:80@cloud.example/parse/", false},
        {"http://127.0.0.1:1337x/", false},
        {"http://127.1/", false},
        {"http://[::2]/", false},
        {"http://[::ffff:8.8.8.8]/", false},
        {"http://128.0.0.1/", false},
        {"http://10.0.0.1/", false},
        {"http://cloud.example/parse/", false},
        {"ftp://127.0.0.1/", false},
        {"127.0.0.1/parse/", false},
        {"", false},
    };
    for (const auto& [url, allowed] : cases) EXPECT_EQ(secureOrLoopback(url), allowed) << url;
}

TEST(Loopback, HostsAreLiteralLoopbackAddressesOrLocalhost) {
    EXPECT_TRUE(isLoopbackHost("127.0.0.1"));
    EXPECT_TRUE(isLoopbackHost("::1"));
    EXPECT_TRUE(isLoopbackHost("[::1]"));
    EXPECT_TRUE(isLoopbackHost("localhost"));
    EXPECT_FALSE(isLoopbackHost("127.0.0.1.nip.io"));
    EXPECT_FALSE(isLoopbackHost("0.0.0.0"));
    EXPECT_FALSE(isLoopbackHost(""));
}

} // namespace
} // namespace kv
