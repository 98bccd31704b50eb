#include "platform/core/Log.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace kv {
namespace {

namespace fs = std::filesystem;

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::setQuiet(true);
        log::setFile(file());
    }
    void TearDown() override {
        log::setFile({});
        log::setQuiet(false);
    }
    fs::path file() const { return dir.path() / "kelvora.log"; }
    std::string text() const { return test::readFile(file()); }

    test::TempDir dir;
};

TEST_F(LogTest, TheFileRotatesIntoOneOlderCopy) {
    std::string filler(1000, 'x');
    for (int i = 0; i < 3000; ++i) log::line("line " + std::to_string(i) + " " + filler);
    log::line("the last line");

    EXPECT_LE(fs::file_size(file()), log::kMaxFileBytes);
    EXPECT_LE(fs::file_size(dir.path() / "kelvora.log.1"), log::kMaxFileBytes);
    EXPECT_GT(fs::file_size(dir.path() / "kelvora.log.1"), log::kMaxFileBytes / 2);
    EXPECT_FALSE(fs::exists(dir.path() / "kelvora.log.2"));
    EXPECT_NE(text().find("the last line"), std::string::npos);
    // A new run appends to the current file and keeps counting its size.
    log::setFile(file());
    for (int i = 0; i < 1500; ++i) log::line(filler);
    EXPECT_LE(fs::file_size(file()), log::kMaxFileBytes);
}

TEST_F(LogTest, AHugeLineIsCutWithItsSize) {
    log::line("Remote config: " + std::string(3u << 20, 'y'));
    std::string logged = text();
    EXPECT_LT(logged.size(), log::kMaxLineBytes + 100);
    EXPECT_NE(logged.find("... (" + std::to_string((3u << 20) + 15) + " bytes)"), std::string::npos);
}

TEST_F(LogTest, SecretsAndUrlPasswordsNeverReachAnyLine) {
    const std::string key = "logTestRestKeyLogTestRestKeyLogTest00005";
    log::addSecret(key);
    log::addSecret("abc"); // too short to be a key: ordinary words stay readable
    log::line("backend said: {\"X-Parse-REST-API-Key\":\"" + key + "\"} abc");
    log::line("http: GET https://bob:hunter2@files.example/qztgames/x.png failed");
    log::line("http: GET http://token@127.0.0.1:99/a and ftp://u:p@h/ and https://files.example/a@b");
    std::string logged = text();
    EXPECT_EQ(logged.find(key), std::string::npos);
    EXPECT_NE(logged.find("\"X-Parse-REST-API-Key\":\"***\"} abc"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("hunter2"), std::string::npos);
    EXPECT_NE(logged.find("https://***@files.example/qztgames/x.png"), std::string::npos) << logged;
    EXPECT_NE(logged.find("http://***@127.0.0.1:99/a and ftp://***@h/ and https://files.example/a@b"), std::string::npos)
        << logged;
}

TEST(LogExcerpt, KeepsTheStartAsOneLineAndTellsTheSize) {
    EXPECT_EQ(log::excerpt("{\"a\":\n1}"), "{\"a\": 1}");
    std::string big = std::string(150, 'a') + "\r\n" + std::string(848, 'b');
    std::string cut = log::excerpt(big);
    EXPECT_EQ(cut, std::string(150, 'a') + "  " + std::string(48, 'b') + "... (1000 bytes)");
    // A cut never splits a character.
    EXPECT_EQ(log::excerpt(std::string(9, 'a') + "\xc3\xa9" + "zz", 10), std::string(9, 'a') + "... (13 bytes)");
    EXPECT_EQ(log::excerpt("https://me:pw@host/x"), "https://***@host/x");
}

} // namespace
} // namespace kv
