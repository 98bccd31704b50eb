#include "CloudLoop.h"
#include "Installation.h"

#include "platform/core/Log.h"
#include "support/RecordingServer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

namespace kv {
namespace {

using nlohmann::json;
using test::CloudLoop;
using test::Installation;
using test::RecordingServer;

// A backend with canned answers: lookups find `found` (or nothing), creations get fresh ids.
RecordingServer::Responder backend(std::optional<json> found = std::nullopt, std::atomic<int>* failPlayers = nullptr) {
    auto counter = std::make_shared<std::atomic<int>>(0);
    return [found, counter, failPlayers](const RecordingServer::Request& r) -> RecordingServer::Reply {
        if (r.method == "GET") return {200, json{{"results", found ? json::array({*found}) : json::array()}}.dump()};
        if (r.path() == "/parse/classes/Player" && failPlayers && *failPlayers > 0) {
            --*failPlayers;
            return {500, R"({"code":1,"error":"down"})"};
        }
        if (r.method == "POST" && r.path().rfind("/parse/classes/", 0) == 0)
            return {201, json{{"objectId", "id" + std::to_string(++*counter)}}.dump()};
        return {200, "{}"};
    };
}

// The requests as the game sends them. The device record and the level batch go out together,
// so they may arrive in either order; they are put back in the order they were sent.
std::vector<RecordingServer::Request> sent(const RecordingServer& server) {
    std::vector<RecordingServer::Request> requests = server.requests();
    auto is = [](const RecordingServer::Request& r, const char* path) { return r.method == "POST" && r.path() == path; };
    for (size_t i = 0; i + 1 < requests.size(); ++i) {
        if (is(requests[i], "/parse/batch") && is(requests[i + 1], "/parse/classes/Device"))
            std::swap(requests[i], requests[i + 1]);
    }
    return requests;
}

// The one request with this method and path, whatever arrived before it.
RecordingServer::Request only(const RecordingServer& server, const std::string& method, const std::string& path) {
    std::vector<RecordingServer::Request> found;
    for (const auto& r : server.requests())
        if (r.method == method && r.path() == path) found.push_back(r);
    EXPECT_EQ(found.size(), 1u) << method << " " << path;
    return found.empty() ? RecordingServer::Request{} : found.front();
}

std::vector<std::string> summary(const RecordingServer& server) {
    std::vector<std::string> lines;
    for (const auto& r : sent(server)) lines.push_back(r.method + " " + r.path());
    return lines;
}

class CloudManagerTest : public ::testing::Test {
protected:
    void SetUp() override { log::setQuiet(true); }
    void TearDown() override { log::setQuiet(false); }

    ParseEndpoint endpoint(const RecordingServer& server) { return {server.url(), "app", "rest"}; }

    CloudLoop loop;
    test::TempDir dir;
};

TEST_F(CloudManagerTest, FirstStartLooksUpCreatesPlayerDeviceAndOneLevelDataWithoutCountingTheSession) {
    RecordingServer server(backend());
    Installation game(loop.http, endpoint(server), "ad-1", dir.path());
    game.cloud.sync(true);
    ASSERT_TRUE(loop.drain());

    EXPECT_EQ(summary(server), (std::vector<std::string>{"GET /parse/classes/Device", "POST /parse/classes/Player",
                                                         "POST /parse/classes/Device", "POST /parse/batch"}));
    auto requests = sent(server);
    EXPECT_EQ(requests[0].query(), "where=%7B%22uniqueId%22%3A%22ad-1%22%7D");
    EXPECT_EQ(json::parse(requests[1].body),
              (json{{"maxDoneLevel", 0}, {"fbId", ""}, {"fbActive", false}, {"diamonds", 0}}));
    json pointer{{"__type", "Pointer"}, {"className", "Player"}, {"objectId", "id1"}};
    EXPECT_EQ(json::parse(requests[2].body),
              (json{{"name", "Test Maker Model 7"}, {"os", "Linux 6.1.0-test"}, {"playerId", pointer}, {"uniqueId", "ad-1"}}));
    EXPECT_EQ(json::parse(requests[3].body),
              (json{{"requests",
                     {{{"method", "POST"}, {"path", "/parse/classes/LevelData"},
                       {"body", {{"playerId", pointer}, {"num", 0}, {"score", 0}}}}}}}));
    EXPECT_EQ(game.data.playerId, "id1");
    EXPECT_EQ(game.data.deviceId, "id2");
    EXPECT_TRUE(game.data.isProperDeviceName);
    EXPECT_TRUE(game.cloud.isCloudCreated());
    // The identity is on disk, not only in memory.
    json stored = json::parse(test::readFile(game.store->file()));
    EXPECT_EQ(stored["playerId"], "id1");
    EXPECT_EQ(stored["deviceId"], "id2");

    // The next sync of this run only counts a session, and only when asked to.
    game.cloud.sync(false);
    ASSERT_TRUE(loop.drain());
    EXPECT_EQ(server.requests().size(), 4u);
}

TEST_F(CloudManagerTest, WithoutAnAdvertisingIdANewPlayerIsCreatedAtOnce) {
    RecordingServer server(backend());
    Installation game(loop.http, endpoint(server), std::nullopt, dir.path());
    game.cloud.sync(true);
    ASSERT_TRUE(loop.drain());
    auto lines = summary(server);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "POST /parse/classes/Player");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "GET /parse/classes/Device"), 0);
    EXPECT_EQ(json::parse(only(server, "POST", "/parse/classes/Device").body)["uniqueId"], nullptr);
}

TEST_F(CloudManagerTest, AKnownDeviceGivesBackItsPlayerAndCountsTheSession) {
    json old{{"objectId", "dev9"}, {"uniqueId", "ad-1"}, {"playerId", {{"__type", "Pointer"}, {"className", "Player"}, {"objectId", "pl7"}}}};
    RecordingServer server(backend(old));
    Installation game(loop.http, endpoint(server), "ad-1", dir.path());
    game.cloud.sync(true);
    ASSERT_TRUE(loop.drain());
    EXPECT_EQ(summary(server), (std::vector<std::string>{"GET /parse/classes/Device", "PUT /parse/classes/Player/pl7"}));
    EXPECT_EQ(json::parse(only(server, "PUT", "/parse/classes/Player/pl7").body),
              (json{{"sessionsCount", {{"__op", "Increment"}, {"amount", 1}}}}));
    EXPECT_EQ(game.data.playerId, "pl7");
    EXPECT_EQ(game.data.deviceName, "dev9");
    EXPECT_EQ(game.data.deviceId, "");
}

TEST_F(CloudManagerTest, AFailedSetUpIsTakenUpAgainByTheNextSync) {
    std::atomic<int> failPlayers{1};
    RecordingServer server(backend(std::nullopt, &failPlayers));
    Installation game(loop.http, endpoint(server), "ad-1", dir.path());
    game.cloud.sync(true);
    ASSERT_TRUE(loop.drain());
    EXPECT_EQ(game.data.playerId, "");
    EXPECT_EQ(summary(server).size(), 2u);

    game.cloud.sync(true);
    ASSERT_TRUE(loop.drain());
    auto lines = summary(server);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.end()),
              (std::vector<std::string>{"GET /parse/classes/Device", "POST /parse/classes/Player",
                                        "POST /parse/classes/Device", "POST /parse/batch"}));
    EXPECT_FALSE(game.data.playerId.empty());
}

TEST_F(CloudManagerTest, NoNetworkMeansNoRequest) {
    RecordingServer server(backend());
    Installation game(loop.http, endpoint(server), "ad-1", dir.path());
    game.device.hasInternetConnection = [] { return false; };
    game.cloud.sync(true);
    ASSERT_TRUE(loop.drain());
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(CloudManagerTest, ANewPlayerMadeInTheBackgroundIsAnnouncedOnTheReturn) {
    RecordingServer server(backend());
    Installation game(loop.http, endpoint(server), std::nullopt, dir.path());
    game.cloud.sync(true);
    game.cloud.onDeactivate(1000);
    ASSERT_TRUE(loop.drain());
    EXPECT_EQ(summary(server), (std::vector<std::string>{"POST /parse/classes/Player"}));
    EXPECT_EQ(game.data.playerId, "id1");

    game.cloud.onActivate(2000);
    ASSERT_TRUE(loop.drain());
    EXPECT_EQ(summary(server), (std::vector<std::string>{"POST /parse/classes/Player", "POST /parse/classes/Device",
                                                         "POST /parse/batch"}));
}

TEST_F(CloudManagerTest, AReturnAfterFiveMinutesAwayCountsASession) {
    RecordingServer server(backend());
    Installation game(loop.http, endpoint(server), "ad-1", dir.path());
    game.data.playerId = "pl1";
    const double away = 1'000'000;
    game.cloud.onDeactivate(away);
    game.cloud.onActivate(away + 4 * 60000 + 59000);
    ASSERT_TRUE(loop.drain());
    EXPECT_TRUE(server.requests().empty());

    game.cloud.onDeactivate(away);
    game.cloud.onActivate(away + 5 * 60000);
    ASSERT_TRUE(loop.drain());
    EXPECT_EQ(summary(server), (std::vector<std::string>{"PUT /parse/classes/Player/pl1"}));
}

TEST_F(CloudManagerTest, ErrorRecordsCarryWhatIsKnown) {
    RecordingServer server(backend());
    Parse parse(loop.http, endpoint(server));
    DeviceInfo bare;
    ParseDB early(parse, nullptr, bare);
    early.saveErrorData(121, "before the record");
    ASSERT_TRUE(loop.drain());
    Installation game(loop.http, endpoint(server), "ad-1", dir.path());
    game.data.playerId = "pl1";
    game.db.saveErrorData(121, "with everything", 1009, std::string("TypeError"), std::string("at a\nat b"));
    ASSERT_TRUE(loop.drain());

    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(json::parse(requests[0].body), (json{{"version", 121}, {"message", "before the record"}}));
    EXPECT_EQ(json::parse(requests[1].body),
              (json{{"version", 121},
                    {"message", "with everything"},
                    {"playerId", {{"__type", "Pointer"}, {"className", "Player"}, {"objectId", "pl1"}}},
                    {"errorId", 1009},
                    {"name", "TypeError"},
                    {"stacktrace", "at a\nat b"},
                    {"description", "scores=0&deviceModel=Test Maker Model 7&playerId=pl1"}}));
}

TEST_F(CloudManagerTest, UpdatesWaitForAPlayer) {
    RecordingServer server(backend());
    Installation game(loop.http, endpoint(server), "ad-1", dir.path());
    game.db.updatePlayer(json{{"maxDoneLevel", 40}});
    game.data.playerId = "pl1";
    game.db.updatePlayer(json{{"maxDoneLevel", 41}});
    ASSERT_TRUE(loop.drain());
    EXPECT_EQ(summary(server), (std::vector<std::string>{"PUT /parse/classes/Player/pl1"}));
    EXPECT_EQ(json::parse(server.requests()[0].body), (json{{"maxDoneLevel", 41}}));
}

TEST_F(CloudManagerTest, BestLengthsGoOutAsPlainIntegers) {
    RecordingServer server(backend());
    Installation game(loop.http, endpoint(server), "ad-1", dir.path());
    game.data.playerId = "pl1";
    const std::vector<std::string> digits{"1", "99999", "100000", "123456", "2147483647"};
    for (const auto& d : digits) game.db.updateBestLength(std::stod(d));
    // No match reaches these; they are not sent.
    for (double bad : {-1.0, std::nan(""), HUGE_VAL, 1e300}) game.db.updateBestLength(bad);
    ASSERT_TRUE(loop.drain());

    std::vector<std::string> bodies, wanted;
    for (const auto& r : server.requests()) {
        EXPECT_EQ(r.method + " " + r.path(), "PUT /parse/classes/Player/pl1");
        bodies.push_back(r.body);
    }
    for (const auto& d : digits) wanted.push_back("{\"maxDoneLevel\":" + d + "}");
    std::ranges::sort(bodies); // the updates go out together and may arrive in any order
    std::ranges::sort(wanted);
    EXPECT_EQ(bodies, wanted);
}

} // namespace
} // namespace kv
