/*
 * Checks how the local record is filled, saved and repaired, and how failed saves are reported.
 * The fixture joins a Store in a temporary folder to an AppData whose reports land in a vector, so
 * a test can break the folder, call the record and count what was reported. The last two
 * characters of a report name the place that failed, such as "#3" for write. FacadeStore is tested
 * apart at the end, with the same way of breaking the folder.
 */
#include "config/AppData.h"
#include "config/FacadeStore.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace kv {

namespace fs = std::filesystem;
using test::TempDir;

// Members are initialised in this order, and each needs those before it: the path needs the
// folder, the store needs the path, and the record needs the store pointer and the vector its
// callback fills.
struct AppDataFixture : ::testing::Test {
    TempDir dir;
    fs::path data = dir.path() / "data";
    std::unique_ptr<Store> store = Store::open(data, AppData::kStoreName);
    std::vector<std::string> reports;
    AppData record{store.get(), [this](const std::string& m) { reports.push_back(m); }};

    // Puts a plain file where the folder was. No file can be opened below it, whatever rights the
    // test runs with, so flushes fail until mendDisk.
    void breakDisk() {
        fs::remove_all(data);
        test::writeFile(data, "x");
    }
    // The plain file has to go first, because a directory cannot be created at a path that a file
    // occupies. Call it after breakDisk: remove throws on a folder that still has contents.
    void mendDisk() {
        fs::remove(data);
        fs::create_directories(data);
    }
    // Reads the file anew at each call, so a test sees what was flushed and not what the store
    // holds in memory.
    nlohmann::json onDisk() { return nlohmann::json::parse(test::readFile(data / "kelvoraultimate.json")); }
};

TEST_F(AppDataFixture, FreshInstallationWritesDefaults) {
    record.initialize();
    nlohmann::json stored = onDisk();
    EXPECT_EQ(stored["wasPlay"], true);
    EXPECT_EQ(stored["playerId"], "");
    EXPECT_EQ(stored["deviceId"], "");
    EXPECT_EQ(stored["deviceName"], "");
    EXPECT_EQ(stored["isProperDeviceName"], false);
    EXPECT_EQ(stored["pressedRateIt"], false);
    EXPECT_EQ(stored["scores"], 0);
    EXPECT_TRUE(reports.empty());
}

TEST_F(AppDataFixture, OlderRecordGainsMissingKeysAndKeepsItsValues) {
    // wasPlay stands for a record left by an earlier run. playerId, pressedRateIt and musMuted are
    // left out on purpose and must be filled in.
    store->set("wasPlay", true);
    store->set("deviceId", "dev42");
    store->set("scores", 7);
    store->set("sndMuted", true);
    record.initialize();
    nlohmann::json stored = onDisk();
    EXPECT_EQ(stored["playerId"], "");
    EXPECT_EQ(stored["pressedRateIt"], false);
    EXPECT_EQ(stored["deviceId"], "dev42");
    EXPECT_EQ(record.deviceId, "dev42");
    EXPECT_EQ(record.scores, 7);
    EXPECT_TRUE(record.sndMuted());
    EXPECT_FALSE(record.musMuted());
    EXPECT_EQ(*store->get("musMuted"), false);
}

// Written by hand or by a damaged disk: each bad value falls back alone, the others are kept.
TEST_F(AppDataFixture, ValuesOfTheWrongTypeOrRangeKeepTheRestOfTheRecord) {
    // Numbers outside the signed 64-bit range, then wrong types. 9.3e18 lies just above the limit
    // of about 9.22e18, and 18446744073709551615 fits an unsigned 64-bit integer alone. The string
    // "12" must not be converted.
    for (const char* scores : {"1e300", "-1e300", "9.3e18", "18446744073709551615", "\"12\"", "[1]"}) {
        SCOPED_TRACE(scores);
        store->set("wasPlay", true);
        store->set("playerId", "player7");
        store->set("deviceId", 42);
        store->set("isProperDeviceName", true);
        store->set("scores", nlohmann::json::parse(scores));
        // One record serves all rounds, so the two fields expected to fall back are reset and
        // cannot carry a value over from the round before.
        record.scores = 0;
        record.deviceId = "";
        record.initialize();
        EXPECT_EQ(record.scores, 0);
        EXPECT_EQ(record.playerId, "player7");
        EXPECT_EQ(record.deviceId, "");
        EXPECT_TRUE(record.isProperDeviceName);
    }
}

TEST_F(AppDataFixture, WriteMirrorsIdentities) {
    record.initialize();
    record.playerId = "p1";
    record.deviceId = "d1";
    record.isProperDeviceName = true;
    record.write();
    EXPECT_EQ(onDisk()["playerId"], "p1");
    EXPECT_EQ(onDisk()["isProperDeviceName"], true);
}

TEST_F(AppDataFixture, RunOfFailuresIsReportedOnceAndRetriesOnDeactivateReportEachTime) {
    record.initialize();
    breakDisk();
    record.write();
    record.write();
    // Two failed writes give one report. The size is asserted before indexing, since an empty
    // vector would make the next lines undefined.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].rfind("Error...", 0), 0u);
    EXPECT_NE(reports[0].find("disk"), std::string::npos);
    EXPECT_EQ(reports[0].substr(reports[0].size() - 2), "#3");
    EXPECT_TRUE(record.notFlushed);

    record.onDeactivate();
    record.onDeactivate();
    // One report from the writes plus one for each of the two failed retries.
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[2].substr(reports[2].size() - 2), "#7");

    mendDisk();
    record.onDeactivate();
    EXPECT_FALSE(record.notFlushed);
    EXPECT_EQ(reports.size(), 3u);

    // After a good flush the next failure is reported again.
    breakDisk();
    record.write();
    EXPECT_EQ(reports.size(), 4u);
}

TEST_F(AppDataFixture, FailureSitesOfInitialisation) {
    breakDisk();
    record.initialize();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].substr(reports[0].size() - 2), "#2");

    mendDisk();
    std::vector<std::string> later;
    // This store is opened and marked as already played while the folder is whole, so the failure
    // falls in initialize and takes the path for an existing record, "#1", where the fresh record
    // above gave "#2".
    auto older = Store::open(data, AppData::kStoreName);
    older->set("wasPlay", true);
    breakDisk();
    AppData again(older.get(), [&](const std::string& m) { later.push_back(m); });
    again.initialize();
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0].substr(later[0].size() - 2), "#1");
}

TEST(FacadeStore, WritesAreFlushedAtOnceAndFailuresRetriedOnDeactivate) {
    TempDir dir;
    fs::path data = dir.path() / "data";
    FacadeStore facade(data, "Kelvora");
    facade.set("firstlaunch", true);
    EXPECT_FALSE(facade.notFlushed());
    // A second Store opened on the same folder has to read the file, which proves that set() had
    // already flushed.
    EXPECT_EQ(*Store::open(data, "kvdata_Kelvora")->get("firstlaunch"), true);

    fs::remove_all(data);
    test::writeFile(data, "x");
    facade.set("deniedversion", 122);
    EXPECT_TRUE(facade.notFlushed());
    facade.onDeactivate();
    EXPECT_TRUE(facade.notFlushed());

    fs::remove(data);
    fs::create_directories(data);
    // The value 122 was set while the disk was broken. It stayed in memory through a failed retry
    // and reaches the file here without another set().
    facade.onDeactivate();
    EXPECT_FALSE(facade.notFlushed());
    EXPECT_EQ(*Store::open(data, "kvdata_Kelvora")->get("deniedversion"), 122);
}

} // namespace kv
