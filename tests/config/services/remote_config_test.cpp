/*
 * Checks what a configuration file fetched over HTTPS does to the running game: the ad settings,
 * the update prompt, the planned notifications and an ad that waits for the fetch. A test puts a
 * file on the local host, starts the game and waits until the announcement count reaches the
 * expected number. It then lets the rest settle and looks at the facade and the recording
 * services. The order matters, since the file, the host's address and the stored data have to be
 * in place before the start that uses them.
 */
#include "config/services/ServicesFixture.h"

namespace kv {
namespace {

using test::host;
using test::kConfigFile;

struct RemoteConfig : test::ServicesFixture {
    void SetUp() override {
        ServicesFixture::SetUp();
        KV_REQUIRE_COMPONENT(host().running(), "openssl s_server (the HTTPS file host)");
        useHost();
    }
    // The next return to the front, long enough after the last fetch to fetch again.
    void returnAfterAWhile() {
        // The clock moves first, because the return to the front is judged by the time that has
        // passed when it happens.
        later(200000);
        stage->activate();
    }
};

TEST_F(RemoteConfig, ALargeFileReachesTheLogAsAShortExcerptWithItsSize) {
    // The file has 33 + 100000 + 2 = 100035 bytes, so the log line has to end its excerpt with
    // "... (100035 bytes)".
    std::string file = R"({"fullscreenAds": 0, "padding": ")" + std::string(100000, 'p') + R"("})";
    host().put(kConfigFile, file);
    // The log is pointed into the data folder before start(), so the folder is made here.
    std::filesystem::create_directories(data);
    log::setFile(data / "kelvora.log");
    start();
    ASSERT_TRUE(waitFor([&] { return announced == 1; }));
    // An empty path takes the log off the file before it is read back.
    log::setFile({});
    EXPECT_EQ(utils->ads.sFullscreenAdStrategy, 0) << "the whole file still applies";
    std::string logged = test::readFile(data / "kelvora.log");
    auto at = logged.find("Remote config: ");
    ASSERT_NE(at, std::string::npos) << logged;
    // Should the line be the last one without a newline, the count becomes huge and substr stops
    // at the end of the text.
    std::string line = logged.substr(at, logged.find('\n', at) - at);
    EXPECT_LE(line.size(), 300u);
    EXPECT_NE(line.find("... (" + std::to_string(file.size()) + " bytes)"), std::string::npos) << line;
    // Bounds the whole log too: the 100000 bytes of padding written by some other message would
    // break it.
    EXPECT_LT(logged.size(), 20000u);
}

TEST_F(RemoteConfig, UpdatePromptComesOncePerNewerVersionAndLaterHoldsItBack) {
    host().put(kConfigFile, R"({"version": 122})");
    start();
    ASSERT_TRUE(waitFor([&] { return announced == 1; }));
    settle();
    ASSERT_EQ(dialogs->shown().size(), 1u);
    const auto& prompt = dialogs->shown()[0];
    EXPECT_EQ(prompt.title, "Update Available");
    EXPECT_EQ(prompt.message, "There's an update available for this game. We recommend to update it now!");
    EXPECT_EQ(prompt.buttons, (std::vector<std::string>{"Later", "Update Now!"}));
    EXPECT_EQ(prompt.answer, 0); // the scripted default: "Later"
    EXPECT_EQ(*stored("deniedversion"), 122);
    EXPECT_EQ(notifications->pending().size(), 9u); // "Later" settles the configuration

    returnAfterAWhile();
    // Waiting for the second announcement proves that 122 was fetched again, so the missing prompt
    // is not just a missing fetch.
    ASSERT_TRUE(waitFor([&] { return announced == 2; }));
    settle();
    EXPECT_EQ(dialogs->shown().size(), 1u) << "122 was declined";

    // 123 is above the declined 122, so the prompt returns, and a second "Later" moves the stored
    // number up to 123.
    host().put(kConfigFile, R"({"version": 123})");
    returnAfterAWhile();
    ASSERT_TRUE(waitFor([&] { return announced == 3; }));
    settle();
    EXPECT_EQ(dialogTitles(), (std::vector<std::string>{"Update Available", "Update Available"}));
    EXPECT_EQ(*stored("deniedversion"), 123);
}

TEST_F(RemoteConfig, AWaitingAdIsMadeWhenTheConfigurationSettlesAndNotAfterUpdateNow) {
    struct Case {
        const char* file;
        const char* answer; // to the update prompt, if one comes
        bool adMade;
    };
    for (const Case& c : {Case{R"({"promoGames": []})", "", true}, Case{R"({"version": 122})", "Later", true},
                          Case{R"({"version": 122})", "Update Now!", false}}) {
        SCOPED_TRACE(std::string(c.file) + " " + c.answer);
        // The second case declines 122 and the third serves 122 again; a deniedversion left on
        // disk would suppress the prompt that the third one needs.
        std::filesystem::remove_all(data);
        host().put(kConfigFile, c.file);
        restart();
        // The answer is scripted before the wait below lets the prompt come. An empty one means
        // that no prompt is expected.
        if (*c.answer) dialogs->answerNext(c.answer);
        chartboost.calls.clear();
        utils->showFullscreenAd("interlevel"); // the fetch is still pending
        EXPECT_EQ(utils->sAdWaiting, "interlevel");
        ASSERT_TRUE(waitFor([&] { return announced == 1; }));
        settle();
        // Exactly one cache call counts as made, so an ad requested twice fails like one never
        // requested.
        bool made = std::count(chartboost.calls.begin(), chartboost.calls.end(), "cache Level Complete") == 1;
        EXPECT_EQ(made, c.adMade);
        bool updateNow = std::string(c.answer) == "Update Now!";
        EXPECT_EQ(eventCount("updateClicked"), updateNow ? 1u : 0u);
        EXPECT_EQ(urls.opened().empty(), !updateNow);
        if (updateNow) {
            EXPECT_EQ(urls.opened().back(), "market://details?id=com.example.kelvora");
        }
        EXPECT_EQ(notifications->pending().empty(), updateNow) << "notifications are not planned after Update Now!";
    }
}

TEST_F(RemoteConfig, EveryKindOfFailureSettlesWithTheDefaultsAndAnnouncesOnce) {
    test::StallingHost stalling;
    struct Case {
        const char* what;
        std::string body;
        int status;
        bool stall;
        bool untrusted;
    };
    // Valid JSON whose values differ from the defaults, 0 against 1 and an empty table against the
    // default one, so a body applied despite the failure shows up below.
    const std::string tempting = R"({"fullscreenAds": 0, "fsAds": {}})";
    // The deep arrays come to about 200 KB, under the size limit, so their depth alone is at
    // fault. The oversized body has 262144 bytes of padding and 31 around it, just past 256 KiB.
    for (const Case& c : {Case{"not JSON", "<html>busy</html>", 200, false, false},
                          Case{"a server error", tempting, 500, false, false},
                          Case{"null", "null", 200, false, false},
                          Case{"not an object", "[1, 2]", 200, false, false},
                          Case{"100000 deep arrays", R"({"fullscreenAds": 0, "fsAds": )" + std::string(100000, '[') +
                                                         std::string(100000, ']') + "}", 200, false, false},
                          Case{"over 256 KiB", R"({"fullscreenAds": 0, "pad": ")" + std::string(256 << 10, 'x') + "\"}",
                               200, false, false},
                          Case{"a host that stalls", "", 200, true, false},
                          Case{"an untrusted certificate", tempting, 200, false, true}}) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(data);
        host().put(kConfigFile, c.body, c.status);
        // Address and certificate file are chosen anew for each case, so the stalling host or the
        // untrusted certificate does not carry over into the next.
        fileHostUrl = c.stall ? stalling.url() : host().url();
        caFile = c.untrusted ? host().untrustedCaFile() : host().caFile();
        restart();
        EXPECT_FALSE(utils->sAdConfigReady);
        ASSERT_TRUE(waitFor([&] { return announced == 1; }));
        // Settling before the count is read again gives a second announcement the chance to
        // appear.
        settle();
        EXPECT_EQ(announced, 1);
        EXPECT_TRUE(utils->sAdConfigReady);
        EXPECT_EQ(utils->ads.sFullscreenAdStrategy, 1);
        EXPECT_EQ(utils->ads.sFSAdStrategy, AdScheduler::defaultStrategy());
        EXPECT_EQ(notifications->pending().size(), 9u);
    }
}

TEST_F(RemoteConfig, AbsentMembersKeepWhatAnEarlierFetchSetAndAZeroSwitchStopsEveryAd) {
    const auto table = nlohmann::json::parse(R"({"interlevel": {"networks": [["rm"]], "interval": 5}})");
    // One pair in double braces makes an object, so the host serves the table under "fsAds".
    host().put(kConfigFile, nlohmann::json{{"fsAds", table}}.dump());
    start();
    ASSERT_TRUE(waitFor([&] { return announced == 1; }));
    EXPECT_EQ(utils->ads.sFSAdStrategy, table);

    // This file has no "fsAds", so the table of the first fetch has to survive; the unknown member
    // changes nothing.
    host().put(kConfigFile, R"({"fullscreenAds": 0, "unknown": true})");
    returnAfterAWhile();
    ASSERT_TRUE(waitFor([&] { return announced == 2; }));
    settle();
    EXPECT_EQ(utils->ads.sFSAdStrategy, table);
    EXPECT_EQ(utils->ads.sFullscreenAdStrategy, 0);

    // Calls made before the switch took effect are dropped, so that whatever is recorded from here
    // on counts against it.
    revmob.calls.clear();
    later(60000);
    utils->showFullscreenAd("interlevel");
    utils->showFullscreenAd("activate");
    settle();
    EXPECT_TRUE(revmob.calls.empty());
    EXPECT_FALSE(utils->store->get("lastFullscreenAdTime"));
}

// Numbers beyond their range are not converted: the current value stays and the prompt is judged
// on what is left.
TEST_F(RemoteConfig, OutOfRangeNumbersLeaveTheCurrentValues) {
    struct Case {
        const char* file;
        const char* denied; // stored in the facade record before the start
        bool prompt;
    };
    // 9.3e18 is just above the largest signed 64-bit number, about 9.22e18, and
    // 18446744073709551615 is 2^64 - 1. In the last two cases the stored denied number is the
    // unusable one, so it cannot hold back the prompt for 122.
    for (const Case& c : {Case{R"({"fullscreenAds": 1e300, "version": 1e300})", "0", false},
                          Case{R"({"fullscreenAds": -1e300, "version": 9.3e18})", "0", false},
                          Case{R"({"fullscreenAds": 2, "version": 18446744073709551615})", "0", false},
                          Case{R"({"fullscreenAds": "0", "version": 122})", "1e300", true},
                          Case{R"({"fullscreenAds": 0.5, "version": 122})", "-9.3e18", true}}) {
        SCOPED_TRACE(c.file);
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        // The record is put together as text, so the number reaches the reader exactly as spelled
        // in the case.
        test::writeFile(data / "kvdata_Kelvora.json", std::string(R"({"deniedversion": )") + c.denied + "}");
        host().put(kConfigFile, c.file);
        restart();
        ASSERT_TRUE(waitFor([&] { return announced == 1; }));
        settle();
        EXPECT_EQ(utils->ads.sFullscreenAdStrategy, 1);
        EXPECT_EQ(dialogs->shown().size(), c.prompt ? 1u : 0u);
    }
}

} // namespace
} // namespace kv
