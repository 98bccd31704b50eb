#include "support/TestSupport.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <sys/wait.h>

namespace kv {
namespace {

// The game binary: dialogs are answered from the input script and every one shown is in the dump.
TEST(HeadlessServices, DialogsAreAnsweredFromTheInputAndRecordedInTheDump) {
    const char* binary = std::getenv("KV_BINARY");
    KV_REQUIRE_COMPONENT(binary != nullptr, "the game binary (KV_BINARY)");
    test::TempDir dir;
    auto path = [&](const char* name) { return (dir.path() / name).string(); };
    test::writeFile(path("input.jsonl"), R"({"frame": 1, "dialog": "Rate 5*!"})"
                                         "\n");
    auto run = [&](const char* dump) {
        // A char first: GCC 12 at -O3 gives a false -Wrestrict warning for a literal + std::string.
        std::string command = '\'' + std::string(binary) + "' --headless --frames 120 --data-dir '" + path("data") +
                              "' --input '" + path("input.jsonl") + "' --dump '" + path(dump) + "' 2>'" +
                              path("err.txt") + "'";
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    ASSERT_EQ(run("first.json"), 0) << test::readFile(path("err.txt"));
    auto first = nlohmann::json::parse(test::readFile(path("first.json")));
    ASSERT_EQ(first["dialogs"].size(), 1u);
    EXPECT_EQ(first["dialogs"][0]["title"], "Rate Kelvora");
    EXPECT_EQ(first["dialogs"][0]["answer"], "Rate 5*!");
    EXPECT_EQ(first["stores"]["game"]["dshrb"], "1");
    EXPECT_TRUE(first["dont_show_rate"]);

    // Rated: the next start shows nothing.
    ASSERT_EQ(run("second.json"), 0) << test::readFile(path("err.txt"));
    auto second = nlohmann::json::parse(test::readFile(path("second.json")));
    EXPECT_TRUE(second["dialogs"].empty());
    EXPECT_TRUE(second["logic_created"]);
}

} // namespace
} // namespace kv
