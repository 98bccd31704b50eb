#include "CloudLoop.h"

#include "cloud/CloudSettings.h"
#include "cloud/Parse.h"
#include "cloud/ParseDB.h"
#include "cloud/UncaughtErrors.h"
#include "config/Settings.h"
#include "platform/core/Log.h"
#include "support/RecordingServer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace kv {
namespace {

using nlohmann::json;
using test::CloudLoop;
using test::RecordingServer;
using namespace std::chrono_literals;

const std::string kAppKey = "appKeyAppKeyAppKeyAppKeyAppKeyAppKey0001";
const std::string kRestKey = "restKeyRestKeyRestKeyRestKeyRestKey00002";

struct Calls {
    int success = 0;
    int error = 0;
    bool errorHadEvent = false;
    json result;
    HttpResult failure;

    Parse::Success onSuccess() {
        return [this](const json& r) {
            ++success;
            result = r;
        };
    }
    Parse::Error onError() {
        return [this](const HttpResult* f) {
            ++error;
            errorHadEvent = f != nullptr;
            if (f) failure = *f;
        };
    }
};

class ParseTest : public ::testing::Test {
protected:
    void SetUp() override { log::setQuiet(true); }
    void TearDown() override { log::setQuiet(false); }

    Parse client(const RecordingServer& server) { return Parse(loop.http, {server.url(), kAppKey, kRestKey}); }

    CloudLoop loop;
};

TEST_F(ParseTest, GetSendsTheQueryAsItsOnlyVariableWithTheHeadersInOrder) {
    RecordingServer server([](const RecordingServer::Request&) {
        return RecordingServer::Reply{200, R"({"results":[{"objectId":"d1"}]})"};
    });
    Parse parse = client(server);
    Calls calls;
    parse.Get("Device", json::object(), json{{"uniqueId", "ad id/1"}}, calls.onSuccess(), calls.onError());
    parse.Get("LevelData", json{{"limit", 5}, {"order", "-score"}}, std::nullopt, nullptr, calls.onError());
    ASSERT_TRUE(loop.drain());

    EXPECT_EQ(calls.success, 1);
    EXPECT_EQ(calls.result["results"][0]["objectId"], "d1");
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    const auto& device = requests[0].path() == "/parse/classes/Device" ? requests[0] : requests[1];
    const auto& level = &device == &requests[0] ? requests[1] : requests[0];
    EXPECT_EQ(device.method, "GET");
    EXPECT_EQ(device.query(), "where=%7B%22uniqueId%22%3A%22ad+id%2F1%22%7D");
    EXPECT_EQ(device.body, "");
    EXPECT_EQ(device.header("Content-Type"), "application/json");
    EXPECT_EQ(device.header("X-Parse-Application-Id"), kAppKey);
    EXPECT_EQ(device.header("X-Parse-REST-API-Key"), kRestKey);
    EXPECT_LT(device.headerIndex("X-Parse-Application-Id"), device.headerIndex("X-Parse-REST-API-Key"));
    EXPECT_EQ(device.header("Cache-Control"), "no-cache, no-store");
    // Strings go as they are, other values as their JSON text.
    EXPECT_EQ(level.path(), "/parse/classes/LevelData");
    EXPECT_EQ(level.query(), "limit=5&order=-score");
}

TEST_F(ParseTest, PostAndPutCarryJsonBodiesAndAPostWithoutParamsHasNone) {
    RecordingServer server;
    Parse parse = client(server);
    parse.Post("Player", std::nullopt, nullptr, nullptr);
    ASSERT_TRUE(loop.drain());
    parse.Put("Player", "p/1?x", json{{"sessionsCount", Parse::increment()}}, nullptr, nullptr);
    ASSERT_TRUE(loop.drain());

    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path(), "/parse/classes/Player");
    EXPECT_EQ(requests[0].body, "");
    EXPECT_EQ(requests[0].header("Content-Length").value_or("0"), "0");
    EXPECT_EQ(requests[1].method, "PUT");
    // An object id cannot reach another path or add a query.
    EXPECT_EQ(requests[1].target, "/parse/classes/Player/p%2F1%3Fx");
    EXPECT_EQ(json::parse(requests[1].body), (json{{"sessionsCount", {{"__op", "Increment"}, {"amount", 1}}}}));
}

TEST_F(ParseTest, BatchesGoInChunksOfFiftyInOrderUnderTheMountPath) {
    RecordingServer server([](const RecordingServer::Request&) { return RecordingServer::Reply{200, "[]"}; });
    Parse parse = client(server);
    ParseDB db(parse, nullptr, DeviceInfo{});
    std::vector<json> subRequests;
    for (int i = 0; i < 120; ++i) subRequests.push_back(db.createBatchRequestForLevelData(std::nullopt, i, 0));
    db.runBatchRequests(subRequests);
    db.runBatchRequests({});
    ASSERT_TRUE(loop.drain());

    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    std::vector<size_t> sizes;
    int next = 0;
    for (const auto& request : requests) {
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.path(), "/parse/batch");
        json body = json::parse(request.body);
        ASSERT_EQ(body.size(), 1u);
        sizes.push_back(body["requests"].size());
        for (const auto& sub : body["requests"]) {
            EXPECT_EQ(sub["method"], "POST");
            EXPECT_EQ(sub["path"], "/parse/classes/LevelData");
            EXPECT_EQ(sub["body"]["num"], next++);
        }
    }
    EXPECT_EQ(sizes, (std::vector<size_t>{50, 50, 20}));
}

TEST_F(ParseTest, BatchPathsFollowTheBaseUrl) {
    struct Case {
        std::string url;
        std::string path;
    };
    for (const Case& c : {Case{"https://host/parse/", "/parse/classes/LevelData"}, Case{"https://host/", "/classes/LevelData"},
                          Case{"https://host", "/classes/LevelData"}, Case{"https://host:8443/a/b/", "/a/b/classes/LevelData"}}) {
        Parse parse(loop.http, {c.url, kAppKey, kRestKey});
        EXPECT_EQ(parse.classPath("LevelData"), c.path) << c.url;
    }
}

TEST_F(ParseTest, AnEmptyAnswerIsAnErrorWithoutAnEvent) {
    RecordingServer server([](const RecordingServer::Request&) { return RecordingServer::Reply{200, ""}; });
    Parse parse = client(server);
    Calls calls;
    parse.Post("Player", json{{"a", 1}}, calls.onSuccess(), calls.onError());
    ASSERT_TRUE(loop.drain());
    EXPECT_EQ(calls.success, 0);
    EXPECT_EQ(calls.error, 1);
    EXPECT_FALSE(calls.errorHadEvent);
}

TEST_F(ParseTest, AnErrorStatusGoesToTheErrorCallbackWithTheFailure) {
    RecordingServer server([](const RecordingServer::Request&) {
        return RecordingServer::Reply{400, R"({"code":107,"error":"cannot route batch path"})"};
    });
    Parse parse = client(server);
    Calls calls;
    parse.Batch(json::array(), calls.onSuccess(), calls.onError());
    ASSERT_TRUE(loop.drain());
    EXPECT_EQ(calls.success, 0);
    ASSERT_EQ(calls.error, 1);
    ASSERT_TRUE(calls.errorHadEvent);
    EXPECT_EQ(calls.failure.failure, HttpResult::Failure::Status);
    EXPECT_EQ(calls.failure.status, 400);
}

TEST_F(ParseTest, ASilentServerFailsTheRequestAfterTenSecondsOfSilence) {
    RecordingServer server([](const RecordingServer::Request&) {
        RecordingServer::Reply reply;
        reply.silent = true;
        return reply;
    });
    Parse parse = client(server);
    Calls calls;
    auto started = std::chrono::steady_clock::now();
    parse.Get("Device", std::nullopt, std::nullopt, calls.onSuccess(), calls.onError());
    ASSERT_TRUE(loop.turnUntil([&] { return calls.error > 0; }, 40s));
    EXPECT_GE(std::chrono::steady_clock::now() - started, 10s);
    EXPECT_EQ(calls.success, 0);
    EXPECT_EQ(calls.failure.failure, HttpResult::Failure::Timeout);
}

// An answer that cannot be taken in (not JSON, or nested past any real answer) goes to the
// uncaught-error handler, which logs it to the cloud; that record's own answer is never decoded,
// so nothing loops.
TEST_F(ParseTest, AnAnswerThatCannotBeTakenInReachesTheUncaughtErrorHandlerOnce) {
    struct Case {
        std::string body;
        const char* said;
    };
    for (const Case& c : {Case{"<html>oops</html>", "not valid JSON"},
                          Case{"{\"results\": " + std::string(100000, '[') + std::string(100000, ']') + "}", "nested deeper"}}) {
        SCOPED_TRACE(c.said);
        RecordingServer server([&c](const RecordingServer::Request&) { return RecordingServer::Reply{200, c.body}; });
        Parse parse = client(server);
        ParseDB db(parse, nullptr, DeviceInfo{});
        std::string lastLogged;
        loop.uncaught.clear();
        loop.onUncaught = [&](std::exception_ptr error) { logUncaughtError(db, 121, error, lastLogged); };
        Calls calls;
        parse.Get("Device", std::nullopt, json{{"uniqueId", "x"}}, calls.onSuccess(), calls.onError());
        ASSERT_TRUE(loop.drain());

        EXPECT_EQ(calls.success, 0);
        EXPECT_EQ(calls.error, 0);
        ASSERT_EQ(loop.uncaught.size(), 1u);
        auto requests = server.requests();
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(requests[1].path(), "/parse/classes/Errors");
        json record = json::parse(requests[1].body);
        EXPECT_EQ(record["version"], 121);
        EXPECT_EQ(record["name"], "SyntaxError");
        EXPECT_NE(record["message"].get<std::string>().find(c.said), std::string::npos) << record["message"];
        EXPECT_FALSE(record["stacktrace"].get<std::string>().empty());
    }
}

TEST_F(ParseTest, KeysNeverReachTheLogAndAMissingErrorCallbackIsReported) {
    test::TempDir dir;
    log::setFile(dir.path() / "device.log");
    {
        RecordingServer server([](const RecordingServer::Request& r) {
            return RecordingServer::Reply{r.path() == "/parse/classes/Bad" ? 500 : 200, "{}"};
        });
        Parse parse = client(server);
        parse.Post("Bad", json{{"a", 1}}, nullptr, nullptr);
        parse.Get("Good", std::nullopt, json{{"uniqueId", "u"}}, [](const json&) {}, [](const HttpResult*) {});
        ASSERT_TRUE(loop.drain());
        ASSERT_EQ(server.requests().size(), 2u);
    }
    // Plain HTTP to another machine would carry the keys in the clear: nothing is sent.
    Parse remote(loop.http, {"http://cloud.example/parse/", kAppKey, kRestKey});
    Parse lookalike(loop.http, {"http://127.0.0.1.example.com/parse/", kAppKey, kRestKey});
    Parse none(loop.http, {});
    Calls calls;
    for (int i = 0; i < 2; ++i) {
        remote.Post("Errors", json::object(), calls.onSuccess(), calls.onError());
        lookalike.Post("Errors", json::object(), calls.onSuccess(), calls.onError());
        none.Post("Errors", json::object(), calls.onSuccess(), calls.onError());
    }
    ASSERT_TRUE(loop.drain());
    EXPECT_EQ(loop.http.pending(), 0u);
    EXPECT_EQ(calls.success + calls.error, 0);
    log::setFile({});

    std::string text = test::readFile(dir.path() / "device.log");
    EXPECT_EQ(text.find(kAppKey), std::string::npos);
    EXPECT_EQ(text.find(kRestKey), std::string::npos);
    EXPECT_NE(text.find("WARNING: ERROR METHOD IS NOT THERE"), std::string::npos);
    auto count = [&text](const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("no backend is configured"), 1u);
    EXPECT_EQ(count("must be https"), 2u);
}

// A failing backend may answer with the request it got, headers and all; the keys the settings
// gave and the password of the URL still never reach the log.
TEST_F(ParseTest, ABackendThatEchoesTheRequestLeavesNoSecretInTheLog) {
    const std::string appId = "echoAppIdEchoAppIdEchoAppIdEchoAppId0003";
    const std::string restKey = "echoRestKeyEchoRestKeyEchoRestKeyEcho004";
    test::TempDir dir;
    log::setFile(dir.path() / "device.log");
    {
        RecordingServer server([](const RecordingServer::Request& r) {
            std::string echo = R"({"error":"unauthorized", "got": ")";
            for (const char* name : {"X-Parse-Application-Id", "X-Parse-REST-API-Key"})
                echo += std::string(name) + ": " + r.header(name).value_or("") + " ";
            return RecordingServer::Reply{400, echo + "\"}"};
        });
        std::string url = "http://admin:hunter2pass@127.0.0.1:" + std::to_string(server.port()) + "/parse/";
        CloudSettings cloud = cloudSettings(
            Settings::fromJson({{"parseApiUrl", url}, {"parseAppId", appId}, {"parseRestKey", restKey}}));
        Parse parse(loop.http, cloud.endpoint);
        DeviceInfo device;
        ParseDB db(parse, nullptr, device);
        db.saveErrorData(121, "boom");
        ASSERT_TRUE(loop.drain());
        ASSERT_EQ(server.requests().size(), 1u);
        EXPECT_EQ(server.requests()[0].header("X-Parse-REST-API-Key"), restKey) << "the keys still go to the backend";
    }
    log::setFile({});

    std::string text = test::readFile(dir.path() / "device.log");
    EXPECT_NE(text.find("cloud: error record not saved"), std::string::npos) << text;
    EXPECT_NE(text.find("X-Parse-REST-API-Key: ***"), std::string::npos) << text;
    EXPECT_EQ(text.find(appId), std::string::npos);
    EXPECT_EQ(text.find(restKey), std::string::npos);
    EXPECT_EQ(text.find("hunter2pass"), std::string::npos);
}

} // namespace
} // namespace kv
