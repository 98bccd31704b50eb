#include "platform/core/BoundedFile.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

namespace kv {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(ParseJson, RefusesTooLargeTooDeepAndBrokenTextWithAReason) {
    struct Case {
        const char* what;
        std::string text;
        size_t maxBytes;
        const char* reason;
    };
    // '[' is a char: GCC 12 at -O3 gives a false -Wrestrict warning for a literal + std::string.
    for (const Case& c : {Case{"100000 deep arrays", nested(100000), 1 << 20, "nested deeper than 48"},
                          Case{"100000 deep objects", std::string(100000, '{'), 1 << 20, "nested deeper than 48"},
                          Case{"one level too deep", nested(kJsonMaxDepth + 1), 1 << 20, "nested deeper"},
                          Case{"over the size", '[' + std::string(100, ' ') + "]", 64, "larger than 64 bytes"},
                          Case{"not JSON", "{\"a\": \n tru", 1 << 20, "not valid JSON"},
                          Case{"empty", "", 1 << 20, "not valid JSON"}}) {
        SCOPED_TRACE(c.what);
        std::string why;
        EXPECT_FALSE(parseJson(c.text, c.maxBytes, &why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        EXPECT_EQ(why.find('\n'), std::string::npos) << "a reason is one line";
    }
}

TEST(ParseJson, TakesTheDeepestAllowedAndBracketsInsideStrings) {
    EXPECT_TRUE(parseJson(nested(kJsonMaxDepth), 1 << 20));
    // Brackets and escaped quotes inside texts are no nesting.
    const std::string brackets = std::string(60, '[') + "\\\"[[[[";
    auto value = parseJson("{\"a\": \"" + brackets + "\"}", 1 << 20, nullptr, 2);
    ASSERT_TRUE(value);
    EXPECT_EQ((*value)["a"], std::string(60, '[') + "\"[[[[");
}

TEST(WholeNumber, TakesOnlyWholeNumbersInRange) {
    using nlohmann::json;
    struct Case {
        json value;
        std::optional<long long> expected;
    };
    const long long big = std::numeric_limits<long long>::max();
    for (const Case& c : {Case{json(5), 5}, Case{json(5.0), 5}, Case{json(-3), -3}, Case{json(5.5), std::nullopt},
                          Case{json::parse("1e300"), std::nullopt}, Case{json::parse("-1e300"), std::nullopt},
                          Case{json::parse("9.3e18"), std::nullopt}, Case{json::parse("9223372036854775808"), std::nullopt},
                          Case{json::parse("9223372036854775807"), big}, Case{json::parse("9.2233720368547758e18"), std::nullopt},
                          Case{json("5"), std::nullopt}, Case{json(true), std::nullopt}, Case{json(nullptr), std::nullopt}}) {
        SCOPED_TRACE(c.value.dump());
        EXPECT_EQ(wholeNumber(c.value, std::numeric_limits<long long>::min(), big), c.expected);
    }
    EXPECT_FALSE(wholeNumber(nlohmann::json(11), 0, 10));
    EXPECT_FALSE(wholeNumber(nlohmann::json(-1), 0, 10));
    EXPECT_FALSE(finiteNumber(nlohmann::json::parse("1e300"), -1e6, 1e6));
    EXPECT_EQ(finiteNumber(nlohmann::json(2.5), -1e6, 1e6), 2.5);
}

TEST(JsonFields, WrongOrOutOfRangeValuesFallBackAndAreLoggedOncePerSourceAndKey) {
    TempDir dir;
    log::setQuiet(true);
    log::setFile(dir.path() / "log.txt");
    auto object = nlohmann::json::parse(R"({"count": 1e300, "name": 7, "on": "yes", "ratio": 0.5, "few": 3, "gone": null})");
    JsonFields fields(object, "fields test");
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(fields.integer("count", 4, 0, 100), 4);
        EXPECT_EQ(fields.text("name", "x"), "x");
        EXPECT_EQ(fields.boolean("on", true), true);
    }
    EXPECT_EQ(fields.number("ratio", 1, 0, 1), 0.5);
    EXPECT_EQ(fields.integer("few", 0, 0, 2), 0);
    EXPECT_EQ(fields.integer("few", 0, 0, 3), 3);
    EXPECT_EQ(fields.integer("absent", 9, 0, 10), 9);
    EXPECT_EQ(fields.integer("gone", 9, 0, 10), 9);
    EXPECT_EQ(JsonFields(nlohmann::json::array(), "fields test").integer("count", 1, 0, 2), 1);
    // Another source may complain about the same key.
    EXPECT_EQ(JsonFields(object, "other source").integer("count", 4, 0, 100), 4);
    log::setFile({});
    std::string text = test::readFile(dir.path() / "log.txt");
    auto count = [&text](const std::string& needle) {
        size_t n = 0;
        for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("fields test: \"count\""), 1u) << text;
    EXPECT_EQ(count("fields test: \"name\""), 1u) << text;
    EXPECT_EQ(count("fields test: \"on\""), 1u) << text;
    EXPECT_EQ(count("fields test: \"few\""), 1u) << text;
    EXPECT_EQ(count("other source: \"count\""), 1u) << text;
    EXPECT_EQ(count("\"absent\"") + count("\"gone\"") + count("\"ratio\""), 0u) << text;
}

TEST(ReadBoundedFile, SaysAbsentNotAFileTooLargeOrUnreadable) {
    TempDir dir;
    test::writeFile(dir.path() / "small.json", "{}");
    test::writeFile(dir.path() / "big.json", std::string(100, 'x'));
    fs::create_directory(dir.path() / "folder.json");
    ASSERT_EQ(::mkfifo((dir.path() / "pipe.json").c_str(), 0600), 0);
    struct Case {
        const char* name;
        FileText::Status status;
        const char* reason;
    };
    for (const Case& c : {Case{"small.json", FileText::Status::Read, "read"},
                          Case{"missing.json", FileText::Status::Absent, "absent"},
                          Case{"missing/inner.json", FileText::Status::Absent, "absent"},
                          Case{"folder.json", FileText::Status::NotAFile, "not a regular file"},
                          Case{"pipe.json", FileText::Status::NotAFile, "not a regular file"},
                          Case{"big.json", FileText::Status::TooLarge, "too large"}}) {
        SCOPED_TRACE(c.name);
        FileText file = readBoundedFile(dir.path() / c.name, 64);
        EXPECT_EQ(file.status, c.status);
        EXPECT_EQ(file.reason(), c.reason);
    }
    EXPECT_EQ(readBoundedFile(dir.path() / "small.json", 64).text, "{}");
    EXPECT_EQ(readBoundedFile("/dev/zero", 64).status, FileText::Status::NotAFile);
    // The memory file reads as EIO at offset 0, which nothing maps: a real read error.
    FileText broken = readBoundedFile("/proc/self/mem", 64);
    EXPECT_EQ(broken.status, FileText::Status::Unreadable);
    EXPECT_EQ(broken.error, EIO);
    EXPECT_EQ(broken.reason(), "unreadable: Input/output error");
}

TEST(ReadBoundedFile, AFileThatReportsNoSizeIsStillCutAtTheLimit) {
    // Files of /proc say they are empty and still have text.
    FileText small = readBoundedFile("/proc/self/status", 1 << 20);
    ASSERT_TRUE(small.read());
    EXPECT_NE(small.text.find("Name:"), std::string::npos);
    EXPECT_EQ(readBoundedFile("/proc/self/status", 16).status, FileText::Status::TooLarge);
}

} // namespace
} // namespace kv
