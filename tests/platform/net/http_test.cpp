#include "platform/app/TaskQueue.h"
#include "platform/core/Log.h"
#include "platform/net/FormEncoding.h"
#include "platform/net/HttpClient.h"
#include "support/RecordingServer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <thread>

namespace kv {
namespace {

using test::RecordingServer;
using namespace std::chrono_literals;

struct Loop {
    TaskQueue queue;
    std::unique_ptr<HttpClient> http =
        std::make_unique<HttpClient>(HttpOptions{}, [this](std::function<void()> task) { queue.post(std::move(task)); });

    void turn() {
        if (http) http->poll();
        queue.runPending();
    }
    // One request through the loop; the result, or none when nothing came in time.
    std::optional<HttpResult> fetch(HttpRequest request, std::chrono::milliseconds limit = 20s) {
        std::optional<HttpResult> got;
        http->send(std::move(request), [&got](const HttpResult& r) { got = r; });
        auto until = std::chrono::steady_clock::now() + limit;
        while (!got && std::chrono::steady_clock::now() < until) {
            turn();
            std::this_thread::sleep_for(2ms);
        }
        return got;
    }
};

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override { log::setQuiet(true); }
    void TearDown() override { log::setQuiet(false); }
};

TEST_F(HttpClientTest, SendsMethodHeadersInOrderAndBodyAndCompletesOnceThroughTheQueue) {
    RecordingServer server([](const RecordingServer::Request&) { return RecordingServer::Reply{201, R"({"a":1})"}; });
    Loop loop;
    HttpRequest request;
    request.method = "PUT";
    request.url = server.url() + "classes/Thing/x1";
    request.headers = {{"X-First", "1"}, {"X-Second", "2"}};
    request.body = R"({"n":5})";
    int calls = 0;
    HttpResult result;
    loop.http->send(request, [&](const HttpResult& r) {
        ++calls;
        result = r;
    });
    // Completions only run from the queue, never inside poll().
    auto until = std::chrono::steady_clock::now() + 10s;
    while (loop.queue.empty() && std::chrono::steady_clock::now() < until) {
        loop.http->poll();
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_EQ(calls, 0);
    for (int i = 0; i < 20; ++i) loop.turn();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(result.status, 201);
    EXPECT_EQ(result.body, R"({"a":1})");

    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& seen = requests[0];
    EXPECT_EQ(seen.method, "PUT");
    EXPECT_EQ(seen.target, "/parse/classes/Thing/x1");
    EXPECT_EQ(seen.body, R"({"n":5})");
    EXPECT_LT(seen.headerIndex("X-First"), seen.headerIndex("X-Second"));
    EXPECT_GE(seen.headerIndex("X-First"), 0);
    EXPECT_EQ(seen.header("Cache-Control"), "no-cache, no-store");
    EXPECT_EQ(seen.header("Pragma"), "no-cache");
}

TEST_F(HttpClientTest, BodylessPostHasNoBody) {
    RecordingServer server;
    Loop loop;
    HttpRequest request;
    request.method = "POST";
    request.url = server.url() + "x";
    ASSERT_TRUE(loop.fetch(request));
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].body, "");
    EXPECT_EQ(server.requests()[0].header("Content-Length").value_or("0"), "0");
}

TEST_F(HttpClientTest, IdleTimeOutCountsSilenceNotTheWholeExchange) {
    RecordingServer server([](const RecordingServer::Request& r) {
        RecordingServer::Reply reply;
        if (r.path() == "/silent") reply.silent = true;
        if (r.path() == "/slow") {
            reply.body = "abcd";
            reply.trickle = 500ms; // 2 s in all, never 1 s of silence
        }
        return reply;
    });
    Loop loop;
    HttpRequest slow;
    slow.url = "http://127.0.0.1:" + std::to_string(server.port()) + "/slow";
    slow.idleTimeoutMs = 1000;
    auto slowResult = loop.fetch(slow);
    ASSERT_TRUE(slowResult);
    EXPECT_TRUE(slowResult->ok()) << slowResult->message;
    EXPECT_EQ(slowResult->body, "abcd");

    HttpRequest silent = slow;
    silent.url = "http://127.0.0.1:" + std::to_string(server.port()) + "/silent";
    auto started = std::chrono::steady_clock::now();
    auto silentResult = loop.fetch(silent);
    ASSERT_TRUE(silentResult);
    EXPECT_EQ(silentResult->failure, HttpResult::Failure::Timeout);
    EXPECT_GE(std::chrono::steady_clock::now() - started, 1000ms);
}

// A host that sends a byte now and then is never silent for long, so only the total deadline
// can end the wait.
TEST_F(HttpClientTest, ATrickledAnswerFailsAtTheTotalDeadline) {
    RecordingServer server([](const RecordingServer::Request&) {
        RecordingServer::Reply reply;
        reply.body = std::string(200, 'x');
        reply.trickle = 100ms; // 20 s in all, never 1 s of silence
        return reply;
    });
    Loop loop;
    HttpRequest request;
    request.url = server.url() + "AdsConfig.txt";
    request.idleTimeoutMs = 1000;
    request.totalTimeoutMs = 300;
    auto result = loop.fetch(request);
    ASSERT_TRUE(result) << "the request never ended";
    EXPECT_EQ(result->failure, HttpResult::Failure::Timeout);
    EXPECT_EQ(result->message, "no whole answer within 300 ms");
}

TEST_F(HttpClientTest, AnAnswerAboveTheRequestsCapIsRefused) {
    RecordingServer server([](const RecordingServer::Request&) { return RecordingServer::Reply{200, std::string(5000, 'x')}; });
    Loop loop;
    HttpRequest request;
    request.url = server.url() + "image.png";
    request.maxAnswerBytes = 4096;
    auto refused = loop.fetch(request);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->failure, HttpResult::Failure::Transport);
    EXPECT_EQ(refused->message, "the answer is larger than 4096 bytes");
    EXPECT_TRUE(refused->body.empty());

    request.maxAnswerBytes = 5000;
    auto fits = loop.fetch(request);
    ASSERT_TRUE(fits);
    EXPECT_TRUE(fits->ok()) << fits->message;
    EXPECT_EQ(fits->body.size(), 5000u);
}

TEST_F(HttpClientTest, FailuresAreClassified) {
    RecordingServer server([](const RecordingServer::Request&) { return RecordingServer::Reply{404, R"({"code":101})"}; });
    Loop loop;
    HttpRequest missing;
    missing.url = server.url() + "nothing";
    auto status = loop.fetch(missing);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->failure, HttpResult::Failure::Status);
    EXPECT_EQ(status->status, 404);
    EXPECT_EQ(status->body, R"({"code":101})");

    // A refused connection: the network is there, the server is not.
    HttpRequest refused;
    refused.url = "http://127.0.0.1:" + std::to_string(test::freeLoopbackPort()) + "/";
    auto down = loop.fetch(refused);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->failure, HttpResult::Failure::Transport);
    EXPECT_TRUE(loop.http->reachable());

    // TLS to a server that does not speak it fails the handshake.
    HttpRequest tls;
    tls.url = "https://127.0.0.1:" + std::to_string(server.port()) + "/";
    auto insecure = loop.fetch(tls);
    ASSERT_TRUE(insecure);
    EXPECT_EQ(insecure->failure, HttpResult::Failure::Security) << insecure->message;
}

TEST_F(HttpClientTest, NoCompletionAfterTheClientIsGone) {
    RecordingServer server([](const RecordingServer::Request& r) {
        RecordingServer::Reply reply;
        reply.silent = r.path() == "/parse/silent";
        return reply;
    });
    Loop loop;
    int calls = 0;
    HttpRequest answered;
    answered.url = server.url() + "answered";
    HttpRequest silent;
    silent.url = server.url() + "silent";
    loop.http->send(answered, [&calls](const HttpResult&) { ++calls; });
    loop.http->send(silent, [&calls](const HttpResult&) { ++calls; });
    // Wait until the first completion is queued, then drop the client before the queue runs.
    auto until = std::chrono::steady_clock::now() + 10s;
    while (loop.queue.empty() && std::chrono::steady_clock::now() < until) {
        loop.http->poll();
        std::this_thread::sleep_for(2ms);
    }
    ASSERT_FALSE(loop.queue.empty());
    loop.http.reset();
    loop.queue.runPending();
    EXPECT_EQ(calls, 0);
}

TEST(FormEncoding, EncodesQueriesAndPathSegments) {
    EXPECT_EQ(formEncode(R"({"uniqueId":"a b"})"), "%7B%22uniqueId%22%3A%22a+b%22%7D");
    EXPECT_EQ(formQuery({{"where", "{}"}, {"limit", "5"}}), "where=%7B%7D&limit=5");
    EXPECT_EQ(formEncode("\xc3\xa9*-._~"), "%C3%A9*-._%7E");
    EXPECT_EQ(pathSegment("ab/../c?d"), "ab%2F..%2Fc%3Fd");
    EXPECT_EQ(pathSegment(".."), "%2E%2E");
    EXPECT_EQ(pathSegment("Player"), "Player");
}

} // namespace
} // namespace kv
