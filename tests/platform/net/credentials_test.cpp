#include "platform/app/TaskQueue.h"
#include "platform/core/Log.h"
#include "platform/net/Credentials.h"
#include "platform/net/HttpClient.h"
#include "support/RecordingServer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

namespace kv {
namespace {

using test::RecordingServer;
using namespace std::chrono_literals;

TEST(Credentials, Base64PadsTheLastGroup) {
    EXPECT_EQ(base64(""), "");
    EXPECT_EQ(base64("f"), "Zg==");
    EXPECT_EQ(base64("fo"), "Zm8=");
    EXPECT_EQ(base64("foo"), "Zm9v");
    EXPECT_EQ(base64("foob"), "Zm9vYg==");
    EXPECT_EQ(base64("\xff\xfe"), "//4=");
}

// curl sends the user and password of a URL as Basic authorisation; a server that echoes its
// request headers hands back that token, and the log still never shows it in any form.
TEST(Credentials, WhatTheUrlsPasswordBecomesOnTheWireNeverReachesTheLog) {
    RecordingServer server([](const RecordingServer::Request& r) {
        return RecordingServer::Reply{401, "you sent: " + r.header("Authorization").value_or("nothing")};
    });
    test::TempDir dir;
    log::setQuiet(true);
    log::setFile(dir.path() / "kelvora.log");
    TaskQueue queue;
    HttpClient http(HttpOptions{}, [&queue](std::function<void()> task) { queue.post(std::move(task)); });
    HttpRequest request;
    request.url = "http://deploy:echoedPassw%40rd42@127.0.0.1:" + std::to_string(server.port()) + "/x";
    std::optional<HttpResult> got;
    http.send(request, [&got](const HttpResult& r) { got = r; });
    for (auto until = std::chrono::steady_clock::now() + 20s; !got && std::chrono::steady_clock::now() < until;) {
        http.poll();
        queue.runPending();
        std::this_thread::sleep_for(2ms);
    }
    ASSERT_TRUE(got);
    const std::string token = base64("deploy:echoedPassw@rd42");
    EXPECT_EQ(got->body, "you sent: Basic " + token) << "the credentials did go to the server";
    log::line("server said: " + got->body);
    log::line("the password itself: echoedPassw@rd42, and the pair: deploy:echoedPassw@rd42");
    log::setFile({});
    log::setQuiet(false);

    std::string logged = test::readFile(dir.path() / "kelvora.log");
    EXPECT_NE(logged.find("server said: you sent: Basic ***"), std::string::npos) << logged;
    EXPECT_EQ(logged.find(token), std::string::npos);
    EXPECT_EQ(logged.find("echoedPassw"), std::string::npos) << logged;
}

} // namespace
} // namespace kv
