// Against a real Parse Server over PostgreSQL, which scripts/cloud-server starts on loopback for
// the test run (scripts/test does it and exports KV_PARSE_* to the tests).
#include "CloudLoop.h"
#include "Installation.h"

#include "cloud/UncaughtErrors.h"
#include "platform/core/Error.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/net/FormEncoding.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace kv {
namespace {

using nlohmann::json;
using test::CloudLoop;
using test::Installation;
namespace fs = std::filesystem;

// An unset variable gives a null pointer, which std::string must not be built from, so it becomes
// an empty string. An empty master key in turn makes available() false.
std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Rows stay in the database from one test to the next, so each test marks its own with a fresh
// suffix and queries by it. The generator is static and seeded once, so successive calls continue
// one sequence instead of starting again.
std::string unique(const std::string& prefix) {
    static Random random(Random::freshSeed());
    return prefix + std::to_string(static_cast<long long>(random.next() * 1e15));
}

// Parse's JSON form of a reference to another object. A where clause on a pointer column such as
// playerId has to compare with this whole object; the bare id string would not match.
json pointerTo(const std::string& playerId) {
    return {{"__type", "Pointer"}, {"className", "Player"}, {"objectId", playerId}};
}

class RealServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::setQuiet(true);
        endpoint = {env("KV_PARSE_URL"), env("KV_PARSE_APP_ID"), env("KV_PARSE_REST_KEY")};
        masterKey = env("KV_PARSE_MASTER_KEY");
    }
    void TearDown() override { log::setQuiet(false); }

    bool available() const { return endpoint.configured() && !masterKey.empty(); }

    // What the backend holds, read with the master key (the test's privilege, never the game's).
    json stored(const std::string& className, const json& where) {
        HttpRequest request;
        // The where clause is JSON inside a query string, so it is serialised first and then
        // form-encoded; its braces, quotes and spaces could not stand in a URL as they are.
        request.url = endpoint.apiUrl + "classes/" + className + "?" + formQuery({{"where", where.dump()}});
        request.headers = {{"X-Parse-Application-Id", endpoint.appKey}, {"X-Parse-Master-Key", masterKey}};
        std::optional<HttpResult> result;
        // The answer comes through the callback while the loop turns, so the optional doubles as
        // the "has arrived" flag that turnUntil polls below.
        loop.http.send(request, [&result](const HttpResult& r) { result = r; });
        EXPECT_TRUE(loop.turnUntil([&result] { return result.has_value(); }));
        if (!result || !result->ok()) {
            ADD_FAILURE() << "reading " << className << " failed: " << (result ? result->message + " " + result->body : "");
            // An empty array lets the caller go on to its own size check, which then fails
            // normally, after the reason has been recorded here.
            return json::array();
        }
        return json::parse(result->body)["results"];
    }

    // Gives null unless exactly one row matches. Indexing that null with a key gives null again,
    // so a missing player shows up as a failed comparison in the test and not as an exception.
    json player(const std::string& id) {
        json found = stored("Player", {{"objectId", id}});
        return found.size() == 1 ? found[0] : json();
    }

    // ASSERT_TRUE leaves just this helper, not the test that called it. Tests that need the result
    // therefore check playerId themselves afterwards. Draining matters because sync only begins
    // the exchange; the ids are there once the requests have been answered.
    void start(Installation& game) {
        game.cloud.sync(true);
        ASSERT_TRUE(loop.drain());
    }

    ParseEndpoint endpoint;
    std::string masterKey;
    CloudLoop loop;
};

// Stands first in each test, before an Installation is built from endpoint values that may be
// empty.
#define REQUIRE_SERVER() KV_REQUIRE_COMPONENT(available(), "Parse Server with PostgreSQL (scripts/cloud-server; scripts/test starts it)")

TEST_F(RealServerTest, InstallReinstallAndLaterStartsKeepOnePlayer) {
    REQUIRE_SERVER();
    const std::string adId = unique("ifa-");
    // The first directory belongs to the original installation. The second is shared by the
    // reinstall and the later start, so the later start reads the local record that the reinstall
    // left.
    test::TempDir firstDir, secondDir;

    Installation first(loop.http, endpoint, adId, firstDir.path());
    start(first);
    const std::string playerId = first.data.playerId;
    ASSERT_FALSE(playerId.empty());
    json devices = stored("Device", {{"uniqueId", adId}});
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0]["playerId"]["objectId"], playerId);
    EXPECT_EQ(devices[0]["name"], "Test Maker Model 7");
    EXPECT_EQ(devices[0]["os"], "Linux 6.1.0-test");
    EXPECT_EQ(first.data.deviceId, devices[0]["objectId"]);
    json created = player(playerId);
    EXPECT_EQ(created["maxDoneLevel"], 0);
    EXPECT_EQ(created["diamonds"], 0);
    EXPECT_EQ(created["fbId"], "");
    EXPECT_EQ(created["fbActive"], false);
    // The start that creates the player writes no session count. The field appears with the next
    // start: 1 after the reinstall, 2 after the start that follows it.
    EXPECT_FALSE(created.contains("sessionsCount"));
    json levels = stored("LevelData", {{"playerId", pointerTo(playerId)}});
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0]["num"], 0);
    EXPECT_EQ(levels[0]["score"], 0);

    // A reinstall on the same device: a fresh data directory finds the old records.
    {
        Installation again(loop.http, endpoint, adId, secondDir.path());
        start(again);
        EXPECT_EQ(again.data.playerId, playerId);
        // A start that finds its Device on the server puts the object id in deviceName and leaves
        // deviceId empty, while the start that created the Device has the id in deviceId.
        EXPECT_EQ(again.data.deviceName, devices[0]["objectId"]);
        EXPECT_EQ(again.data.deviceId, "");
        EXPECT_EQ(player(playerId)["sessionsCount"], 1);
    }
    // A later start of that installation counts one more session and creates nothing.
    {
        // The block above has ended, so the reinstall's objects are destroyed before a second
        // Installation opens the same directory.
        Installation later(loop.http, endpoint, adId, secondDir.path());
        start(later);
        EXPECT_EQ(later.data.playerId, playerId);
        EXPECT_EQ(player(playerId)["sessionsCount"], 2);

        // A new best length.
        later.db.updatePlayer(json{{"maxDoneLevel", 57}});
        // The update is sent as the loop turns; without draining, the read below could overtake
        // it.
        ASSERT_TRUE(loop.drain());
        EXPECT_EQ(player(playerId)["maxDoneLevel"], 57);
    }
    EXPECT_EQ(stored("Device", {{"uniqueId", adId}}).size(), 1u);
    EXPECT_EQ(stored("LevelData", {{"playerId", pointerTo(playerId)}}).size(), 1u);
}

TEST_F(RealServerTest, WithoutAnAdvertisingIdEachInstallationIsANewPlayer) {
    REQUIRE_SERVER();
    test::TempDir dir;
    Installation game(loop.http, endpoint, std::nullopt, dir.path());
    start(game);
    ASSERT_FALSE(game.data.playerId.empty());
    // There is no advertising id to search by, so the Device is found through its pointer to the
    // player.
    json devices = stored("Device", {{"playerId", pointerTo(game.data.playerId)}});
    ASSERT_EQ(devices.size(), 1u);
    // Indexing a mutable json object with a missing key inserts null, so the first half accepts
    // both a column stored as null and one left out of the answer.
    EXPECT_TRUE(devices[0]["uniqueId"].is_null() || !devices[0].contains("uniqueId"));
    EXPECT_TRUE(player(game.data.playerId).is_object());
}

// Really throws, so that the error has a call stack to record. The name and the number come back
// as name and errorId of the stored row.
[[noreturn]] void failHere(const std::string& message) { throw Error(message, "RangeError", 1125); }

// Two rounds log an Error and an ErrorEvent each, four calls in all, and three rows are expected:
// one for the repeated Error and two for the events.
TEST_F(RealServerTest, RepeatedErrorsAreLoggedOnceAndErrorEventsEveryTime) {
    REQUIRE_SERVER();
    test::TempDir dir;
    Installation game(loop.http, endpoint, std::nullopt, dir.path());
    start(game);
    const std::string message = unique("index out of range ");
    const std::string eventText = unique("Error #2032: Stream Error ");
    // Carried through all four calls. The event logged between the two equal errors must not make
    // the second one count as new.
    std::string lastLogged;
    for (int i = 0; i < 2; ++i) {
        try {
            failHere(message);
        } catch (...) {
            logUncaughtError(game.db, Installation::kVersion, std::current_exception(), lastLogged);
        }
        // make_exception_ptr wraps the event without going through failHere, and the stored event
        // is expected to have no stacktrace key at all.
        logUncaughtError(game.db, Installation::kVersion, std::make_exception_ptr(ErrorEvent("ioError", eventText, 2032)),
                         lastLogged);
    }
    ASSERT_TRUE(loop.drain());

    json errors = stored("Errors", {{"message", message}});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0]["version"], Installation::kVersion);
    EXPECT_EQ(errors[0]["name"], "RangeError");
    EXPECT_EQ(errors[0]["errorId"], 1125);
    const std::string trace = errors[0]["stacktrace"].get<std::string>();
    EXPECT_GT(std::count(trace.begin(), trace.end(), '\n'), 2) << trace;
    EXPECT_EQ(errors[0]["playerId"]["objectId"], game.data.playerId);
    EXPECT_EQ(errors[0]["description"], "scores=0&deviceModel=Test Maker Model 7&playerId=" + game.data.playerId);
    json events = stored("Errors", {{"message", eventText}});
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["name"], "ioError");
    EXPECT_EQ(events[0]["errorId"], 2032);
    EXPECT_FALSE(events[0].contains("stacktrace"));
}

TEST_F(RealServerTest, AFailingStoreFlushIsReportedOncePerRunOfFailures) {
    REQUIRE_SERVER();
    test::TempDir parent;
    // A folder below the temporary one, so the test can delete and recreate it while the parent
    // stays in place.
    const fs::path dir = parent.path() / "data";
    Installation game(loop.http, endpoint, std::nullopt, dir);
    start(game);
    ASSERT_FALSE(game.data.playerId.empty());

    fs::remove_all(dir); // the disk goes away: every flush fails
    game.data.write();
    game.data.write();
    fs::create_directories(dir);
    game.data.write();
    fs::remove_all(dir);
    game.data.write();
    game.data.onDeactivate(); // a retry that fails again is reported every time
    ASSERT_TRUE(loop.drain());

    json pointer = pointerTo(game.data.playerId);
    // The writes go fail, fail, succeed, fail. The first two are one run with one report, the
    // success ends the run, and the last failure starts a second: two rows for site 3. The failed
    // retry in onDeactivate adds the single row for site 7.
    EXPECT_EQ(stored("Errors", {{"playerId", pointer}, {"message", storeFailureMessage(3)}}).size(), 2u);
    EXPECT_EQ(stored("Errors", {{"playerId", pointer}, {"message", storeFailureMessage(7)}}).size(), 1u);
    for (const json& record : stored("Errors", {{"playerId", pointer}})) EXPECT_EQ(record["version"], Installation::kVersion);
}

TEST_F(RealServerTest, ABackendThatIsDownAtStartIsSetUpByTheNextSync) {
    REQUIRE_SERVER();
    test::TempDir dir;
    const std::string adId = unique("ifa-down-");
    ParseEndpoint down = endpoint;
    // Nothing is expected to listen on a port that was just found free, so requests to it fail at
    // the connection.
    down.apiUrl = "http://127.0.0.1:" + std::to_string(test::freeLoopbackPort()) + "/parse/";
    {
        Installation game(loop.http, down, adId, dir.path());
        start(game);
        EXPECT_EQ(game.data.playerId, "");
        // An unreachable backend is an ordinary outcome of sync and must not surface as an
        // uncaught error.
        EXPECT_TRUE(loop.uncaught.empty());
    }
    // Uses the directory left by the failed start, whose record has no playerId. That record must
    // not keep this sync from creating the player, and exactly one Device may result.
    Installation next(loop.http, endpoint, adId, dir.path());
    start(next);
    ASSERT_FALSE(next.data.playerId.empty());
    EXPECT_EQ(stored("Device", {{"uniqueId", adId}}).size(), 1u);
}

} // namespace
} // namespace kv
