#include "game/logic/LogicFixture.h"

namespace kv {

using test::LogicFixture;

TEST(CanonicalNumber, OnlyTheCanonicalDecimalTextCounts) {
    struct Case {
        const char* text;
        bool counts;
        double value;
    };
    for (Case c : {Case{"2", true, 2}, Case{"2.5", true, 2.5}, Case{"-3", true, -3}, Case{"6371", true, 6371},
                   Case{"02", false, 0}, Case{"2.0", false, 0}, Case{" 2", false, 0}, Case{"2 ", false, 0},
                   Case{"", false, 0}, Case{"yes", false, 0}, Case{"+2", false, 0}, Case{"1e3", false, 0},
                   Case{"nan", false, 0}, Case{"inf", false, 0}, Case{"100000", true, 100000},
                   Case{"123456", true, 123456}, Case{"2147483647", true, 2147483647},
                   Case{"100000000000000000000", true, 1e20}, Case{"1e+05", false, 0},
                   Case{"100000.0", false, 0}}) {
        double value = -1;
        EXPECT_EQ(canonicalNumber(c.text, value), c.counts) << '"' << c.text << '"';
        if (c.counts) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

TEST_F(LogicFixture, TwoWritesNineHundredMsApartAreFlushedOnceAfterTheFirstPlusOneSecond) {
    build();
    frames(8);
    auto onDisk = [&](const char* key) {
        auto store = Store::open(dir.path(), "game");
        return store->has(key);
    };
    frame(1001); // the settings badge's key is written at start
    std::filesystem::remove(dir.path() / "game.json");
    logic->setSo("control_mode", "1");
    double first = clock.now();
    frame(500);
    logic->setSo("flipped_controls", "yes");
    EXPECT_EQ(logic->sso_lsmtm, first); // later writes do not postpone the flush
    frame(500);                          // 1000 ms after the first write: not yet
    EXPECT_FALSE(onDisk("control_mode"));
    frame(1);
    EXPECT_TRUE(onDisk("control_mode"));
    EXPECT_TRUE(onDisk("flipped_controls"));
    EXPECT_EQ(logic->sso_lsmtm, -1);
    auto before = std::filesystem::last_write_time(dir.path() / "game.json");
    frames(120);
    EXPECT_EQ(std::filesystem::last_write_time(dir.path() / "game.json"), before);
}

TEST_F(LogicFixture, GetSoReadsEmptyFalseAndZeroAsAbsentAndNumbersInPlainDigits) {
    test::writeFile(dir.path() / "game.json",
                    R"({"a": "", "b": false, "c": 0, "d": "3", "e": 7, "f": true, "g": {"x": 1}, "h": 100000,
                       "i": 2.5})");
    build();
    EXPECT_EQ(logic->getSo("a"), "");
    EXPECT_EQ(logic->getSo("b"), "");
    EXPECT_EQ(logic->getSo("c"), "");
    EXPECT_EQ(logic->getSo("d"), "3");
    EXPECT_EQ(logic->getSo("e"), "7");
    EXPECT_EQ(logic->getSo("f"), "true");
    EXPECT_EQ(logic->getSo("g"), "");
    EXPECT_EQ(logic->getSo("h"), "100000");
    EXPECT_EQ(logic->getSo("i"), "2.5");
    EXPECT_EQ(logic->getSo("absent"), "");
}

TEST_F(LogicFixture, SettingsBadgeShowsOnTheFirstStartOnly) {
    build();
    EXPECT_TRUE(logic->settings_alert_shown);
    frames(8);
    frame(1001);
    logic.reset();
    build();
    EXPECT_FALSE(logic->settings_alert_shown);
}

TEST_F(LogicFixture, UnopenableStoreGivesDefaultsAndIgnoresWrites) {
    std::filesystem::path file = dir.path() / "blocked";
    test::writeFile(file, "x");
    stage.dataDir = file / "sub";
    build();
    EXPECT_EQ(logic->sso, nullptr);
    logic->setSo("control_mode", "3");
    EXPECT_EQ(logic->getSo("control_mode"), "");
    EXPECT_EQ(logic->sso_lsmtm, -1);
    frames(100, 20);
}

TEST_F(LogicFixture, FailedDeferredFlushIsRetriedWithTheNextWrite) {
    std::filesystem::path data = dir.path() / "data";
    stage.dataDir = data;
    build();
    std::vector<std::string> reports;
    logic->reportError = [&](const std::string& m) { reports.push_back(m); };
    frames(8);
    frame(1001); // the badge key reaches the disk
    std::filesystem::remove_all(data);
    test::writeFile(data, "x");
    logic->setSo("best_score", "50");
    frame(1001);
    EXPECT_TRUE(logic->sso_failed);
    EXPECT_EQ(logic->sso_lsmtm, -1);
    logic->setSo("best_score", "60");
    frame(1001);
    ASSERT_EQ(reports.size(), 1u); // a run of failures is reported once
    EXPECT_EQ(reports[0].rfind("Error...", 0), 0u);
    std::filesystem::remove(data);
    std::filesystem::create_directories(data);
    logic->setSo("control_mode", "2");
    frame(1001);
    EXPECT_FALSE(logic->sso_failed);
    auto store = Store::open(data, "game");
    EXPECT_EQ(*store->get("best_score"), "60");
}

} // namespace kv
