/*
 * Tests how settings are read from a JSON file or value. A file that cannot be used throws an
 * error of one line, while a single unusable member only yields the caller's fallback.
 */
#include "config/Settings.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

TEST(Settings, AFileThatCannotBeTakenInIsAOneLineError) {
    TempDir dir;
    fs::create_directory(dir.path() / "folder");
    // Deep enough to overflow a recursive reader's stack, and still within the size limit.
    test::writeFile(dir.path() / "deep.json", "{\"language\": " + std::string(30000, '[') + std::string(30000, ']') + "}");
    // 65536 letters and 16 bytes around them exceed 64 KiB, while the 60014 bytes of deep.json
    // stay below it.
    test::writeFile(dir.path() / "large.json", "{\"language\": \"" + std::string(64 << 10, 'x') + "\"}");
    test::writeFile(dir.path() / "broken.json", "{\"language\": ");
    test::writeFile(dir.path() / "list.json", "[1, 2]");
    struct Case {
        fs::path file;
        const char* said;
    };
    // /dev/zero never ends, so it has to be refused by its type before anything tries to read it
    // whole.
    for (const Case& c : {Case{dir.path() / "folder", "not a regular file"}, Case{"/dev/zero", "not a regular file"},
                          Case{dir.path() / "absent.json", "absent"}, Case{dir.path() / "deep.json", "nested deeper"},
                          Case{dir.path() / "large.json", "too large"}, Case{dir.path() / "broken.json", "not valid JSON"},
                          Case{dir.path() / "list.json", "must be a JSON object"}}) {
        SCOPED_TRACE(c.file.string());
        try {
            Settings::load(c.file.string());
            // Reached only if load() returns; the failure is recorded without a throw, so the
            // remaining cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const std::runtime_error& error) {
            std::string text = error.what();
            EXPECT_NE(text.find(c.said), std::string::npos) << text;
            EXPECT_EQ(text.find('\n'), std::string::npos) << text;
        }
    }
}

TEST(Settings, NumbersOutOfRangeAndWrongTypesGiveTheFallback) {
    Settings settings = Settings::fromJson(nlohmann::json::parse(
        R"({"screenWidth": 1e300, "screenHeight": -1e300, "screenDpi": 320, "language": 7, "caFile": "ca.pem"})"));
    // An unusable number is not clamped to the nearest bound: 1e300 gives the fallback 800, not
    // 65536.
    EXPECT_EQ(settings.number("screenWidth", 800, 1, 65536), 800);
    EXPECT_EQ(settings.number("screenHeight", 600, 1, 65536), 600);
    EXPECT_EQ(settings.number("screenDpi", 96, 1, 65536), 320);
    EXPECT_EQ(settings.text("language", "en"), "en");
    EXPECT_EQ(settings.text("caFile"), "ca.pem");
}

} // namespace
} // namespace kv
