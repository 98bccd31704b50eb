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

// The stored best length is this text: the shortest digits that read back as the number, never an
// exponent, and whole numbers from 2^53 on written out as they are held.
TEST(DecimalText, ShortestFixedPointThatReadsBack) {
    struct Case {
        double value;
        const char* text;
    };
    for (Case c : {Case{0, "0"}, Case{-0.0, "-0"}, Case{2.5, "2.5"}, Case{-3, "-3"}, Case{0.1, "0.1"},
                   Case{1.0 / 3, "0.3333333333333333"}, Case{1e-7, "0.0000001"}, Case{123.456, "123.456"},
                   Case{100000, "100000"}, Case{6371.25, "6371.25"}, Case{9007199254740991, "9007199254740991"},
                   Case{1e20, "100000000000000000000"}, Case{1e23, "99999999999999991611392"}}) {
        EXPECT_EQ(decimalText(c.value), c.text) << c.text;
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
    EXPECT_EQ(logic->sso_lsmtm, kNothingPending);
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
    EXPECT_EQ(logic->sso_lsmtm, kNothingPending);
    frames(100, 20);
}

// A directory where the temporary file goes makes every flush fail until it is taken away.
struct BlockedStore {
    std::filesystem::path tmp;
    explicit BlockedStore(const std::filesystem::path& dir) : tmp(dir / "game.json.tmp") {
        std::filesystem::create_directories(tmp / "in-the-way");
    }
    void release() { std::filesystem::remove_all(tmp); }
};

TEST_F(LogicFixture, FailedFlushIsRetriedWithGrowingWaitsWithoutANewWrite) {
    build();
    std::vector<std::string> reports;
    logic->reportError = [&](const std::string& m) { reports.push_back(m); };
    frames(8);
    frame(1001); // the badge key reaches the disk
    BlockedStore blocked(dir.path());
    logic->setSo("best_score", "50");
    frame(1001); // fails; next try 1 s later
    EXPECT_TRUE(logic->sso_failed);
    frame(1000); // fails again; next try 2 s later
    blocked.release();
    frame(1999);
    EXPECT_EQ(storedOnDisk("best_score"), "");
    frame(1);
    EXPECT_EQ(storedOnDisk("best_score"), "50");
    EXPECT_FALSE(logic->sso_failed);
    ASSERT_EQ(reports.size(), 1u); // a run of failures is reported once
    EXPECT_EQ(reports[0].rfind("Error...", 0), 0u);
}

TEST_F(LogicFixture, RetriesOfAFailingDiskWaitNoLongerThanThirtySeconds) {
    build();
    frames(8);
    frame(1001);
    BlockedStore blocked(dir.path());
    logic->setSo("best_score", "70");
    frame(1001);
    for (int i = 0; i < 10; ++i) frame(30000);
    EXPECT_TRUE(logic->sso_failed);
    blocked.release();
    frame(30000);
    EXPECT_EQ(storedOnDisk("best_score"), "70");
}

// No frames run in the background; the driver's loop still keeps the store there.
TEST_F(LogicFixture, TheStoreIsKeptInTheBackground) {
    build();
    frames(8);
    frame(1001);
    BlockedStore blocked(dir.path());
    logic->setSo("best_score", "80");
    stage.deactivate();
    ASSERT_TRUE(logic->sso_failed);
    blocked.release();
    clock.advance(999);
    logic->flushSoWhilePaused();
    EXPECT_EQ(storedOnDisk("best_score"), "");
    clock.advance(1);
    logic->flushSoWhilePaused();
    EXPECT_EQ(storedOnDisk("best_score"), "80");
    EXPECT_FALSE(logic->sso_failed);

    // An answer the player gives while the game is paused, as to a dialog that took the focus.
    logic->saveSo("dshrb", "1");
    logic->flushSoWhilePaused();
    EXPECT_EQ(storedOnDisk("dshrb"), "1");
}

// What the player sets on purpose reaches the disk with the next frame; the rest may wait.
TEST_F(LogicFixture, ChosenValuesAreFlushedByTheNextFrame) {
    build();
    frames(8);
    frame(1001);
    logic->setSo("stgalertdone", "1");
    logic->settings.openSettings();
    logic->settings.chooseControlMode(ControlMode::joystick);
    EXPECT_EQ(storedOnDisk("control_mode"), "");
    frame();
    EXPECT_EQ(storedOnDisk("control_mode"), "3");
    EXPECT_EQ(storedOnDisk("stgalertdone"), "1"); // it went along with the chosen one
    EXPECT_EQ(logic->sso_lsmtm, kNothingPending);

    logic->setSo("stgalertdone", "2");
    frame();
    EXPECT_EQ(storedOnDisk("stgalertdone"), "1");
    logic->saveSo("dshrb", "1");
    frame();
    EXPECT_EQ(storedOnDisk("dshrb"), "1");
}

TEST_F(LogicFixture, GoingToTheBackgroundFlushesPendingWrites) {
    build();
    frames(8);
    frame(1001);
    logic->setSo("stgalertdone", "1");
    stage.deactivate();
    EXPECT_EQ(storedOnDisk("stgalertdone"), "1");
    EXPECT_EQ(logic->sso_lsmtm, kNothingPending);
}

} // namespace kv
