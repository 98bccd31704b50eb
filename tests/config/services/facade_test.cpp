/*
 * Checks the facade's life around the ads: start-up, returns from the background, analytics, the
 * advertising id, push and the reminder notifications. With no file host the configuration fetch
 * ends inside start(), so the results can be read straight after it without turning the loop. The
 * configuration record goes in through start(), which is why each case edits it first and then
 * starts or restarts. Restarting keeps the data directory, the clock and the fakes, and this is
 * how a case tells a first launch from a later one.
 */
#include "config/services/ServicesFixture.h"

namespace kv {
namespace {

// Without a file host the configuration fails at once: these cases need no network.
struct Facade : test::ServicesFixture {};

TEST_F(Facade, StartWithoutAFileHostSettlesAtOnceWithOneAnnouncement) {
    start();
    EXPECT_EQ(announced, 1);
    EXPECT_TRUE(utils->sAdConfigReady);
    EXPECT_EQ(*stored("firstlaunch"), true);
    EXPECT_EQ(*stored("deniedversion"), 0);
    EXPECT_EQ(notifications->pending().size(), 9u);
    EXPECT_EQ(chartboost.calls, (std::vector<std::string>{"start cb-id cb-sig", "cache Level Complete"}));
    EXPECT_EQ(revmob.calls, (std::vector<std::string>{"create rm-id"}));
    EXPECT_EQ(admob.calls, (std::vector<std::string>{"load am-unit"}));

    restart(); // a later start of the same installation
    EXPECT_EQ(*stored("firstlaunch"), false);
}

TEST_F(Facade, AnEmptyRecordGetsItsDefaultsAndAMissingStageIsRefused) {
    // This also removes the "notifications" entry that SetUp() had put in, hence the empty
    // schedule checked below. The default id "test" becomes part of the store's file name.
    config = nlohmann::json::object();
    start();
    EXPECT_EQ(utils->config["gameid"], "test");
    EXPECT_EQ(utils->config["version"], 100);
    EXPECT_EQ(utils->config["appleid"], "0");
    EXPECT_TRUE(std::filesystem::exists(data / "kvdata_test.json"));
    EXPECT_TRUE(chartboost.calls.empty()) << "no Chartboost without its id";
    EXPECT_TRUE(notifications->pending().empty()) << "no schedule, no notifications";

    // A separate Application keeps the failing facade away from the one already running.
    Application other(data, nullptr);
    KvMobileUtils second(other.onAdConfEvent, clock);
    try {
        second.init(nullptr, config);
        FAIL() << "init without a stage must fail";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "KvMobileUtils.init: Stage can not be null!");
    }
}

TEST_F(Facade, ReturnsAtFiveSixtyAndTwoHundredSeconds) {
    start();
    double started = clock.now();
    chartboost.calls.clear();
    admob.calls.clear();

    // The three returns fall 5, 60 and 200 s after the start (5 + 55 + 140). At 5 s nothing is
    // refreshed; at 60 s the first launch is over and the empty ad caches are asked again; at 200
    // s the configuration is also fetched again, being older than 180 s.
    later(5000);
    stage->activate();
    EXPECT_EQ(*stored("firstlaunch"), true);
    EXPECT_TRUE(chartboost.calls.empty());
    EXPECT_TRUE(admob.calls.empty());
    EXPECT_EQ(utils->sLastAdConfigTime, started);

    later(55000);
    stage->activate();
    EXPECT_EQ(*stored("firstlaunch"), false);
    EXPECT_EQ(chartboost.calls, (std::vector<std::string>{"cache Level Complete"}));
    EXPECT_EQ(admob.calls, (std::vector<std::string>{"load am-unit"}));
    EXPECT_EQ(utils->sLastAdConfigTime, started) << "within 180 s of the last fetch";
    EXPECT_EQ(announced, 1);

    // Caches that are full are not asked again.
    chartboost.cached.insert(Chartboost::kLevelComplete);
    admob.ready = true;
    later(140000);
    stage->activate();
    EXPECT_EQ(chartboost.calls.size(), 1u);
    EXPECT_EQ(admob.calls.size(), 1u);
    EXPECT_EQ(utils->sLastAdConfigTime, clock.now());
    // The repeated fetch fails at once, like the first, and still announces itself.
    EXPECT_EQ(announced, 2);
    // One entry for the start and one for each of the three returns; nothing here lets the screen
    // sleep.
    EXPECT_EQ(awake, (std::vector<bool>{true, true, true, true}));
}

TEST_F(Facade, BackgroundEndsTheAnalyticsSessionAndLetsTheDeviceSleep) {
    start();
    utils->logEvent("Play Game");
    stage->deactivate();
    utils->logEvent("End Game"); // a new session begins with the next event
    EXPECT_EQ(awake.back(), false);
    std::vector<std::string> lines;
    std::ifstream in(data / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line);
        // A line holds either a named event or a session mark. Both kinds are kept in file order,
        // because the case is about where the session marks fall between the events.
        lines.push_back(j.contains("event") ? "event " + j["event"].get<std::string>()
                                            : "session " + j["session"].get<std::string>());
        EXPECT_EQ(j["time"], clock.now());
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"session start", "event Play Game", "session end", "session start",
                                               "event End Game"}));
    EXPECT_EQ(test::readFile(data / "analytics.jsonl").find("FLURRYKEY"), std::string::npos);
}

TEST_F(Facade, NoAnalyticsKeyNoEvents) {
    config.erase("flurryid");
    start();
    utils->logEvent("Play Game");
    // Without the key not even a session line is written, so the file never comes into being.
    EXPECT_FALSE(std::filesystem::exists(data / "analytics.jsonl"));
}

TEST_F(Facade, TheAdvertisingIdIsNoneWhenTrackingIsLimited) {
    struct Case {
        std::optional<std::string> reported, id;
    };
    // The word "limited", an empty text and no report at all give no id; a real id passes through
    // unchanged. The facade and the application must agree in each case.
    for (const Case& c : {Case{"limited", std::nullopt}, Case{"", std::nullopt}, Case{std::nullopt, std::nullopt},
                          Case{"38400000-8cf0-11bd-b23e-10b96e40000d", "38400000-8cf0-11bd-b23e-10b96e40000d"}}) {
        SCOPED_TRACE(c.reported.value_or("(none)"));
        admob.advertisingId = c.reported;
        // This also serves the first pass, where nothing runs yet: stop() then only resets empty
        // pointers.
        restart();
        EXPECT_EQ(utils->getDeviceID(), c.id);
        EXPECT_EQ(app->getDeviceId(), c.id);
    }
}

TEST_F(Facade, PushIsSetUpOnlyWithItsKey) {
    start();
    utils->setUpPush();
    EXPECT_TRUE(push.calls.empty());
    config["batchid"] = "BATCHKEY";
    config["batchsenderid"] = "123456789012";
    restart();
    utils->setUpPush();
    // The order matters as well as the content: key and sender are set before the service starts,
    // and registration comes last.
    EXPECT_EQ(push.calls, (std::vector<std::string>{"key BATCHKEY", "sender 123456789012", "start", "register"}));
}

} // namespace
} // namespace kv

namespace kv {
namespace {

TEST_F(Facade, NineRemindersCountFromTheLatestStart) {
    start();
    later(5 * 3600000.0);
    // Restarting five hours later must replace the first schedule, not add to it: there are still
    // nine entries, and the first fires 2 * 86400000 = 172800000 ms after this second start.
    restart();
    auto pending = notifications->pending();
    // Stops the case on a wrong count, since the loop below indexes the nine-element table of days
    // by the number of pending entries.
    ASSERT_EQ(pending.size(), 9u);
    const int days[] = {2, 4, 7, 10, 14, 18, 23, 28, 33};
    for (size_t i = 0; i < pending.size(); ++i) {
        EXPECT_EQ(pending[i].id, 900 + static_cast<int>(i));
        EXPECT_EQ(pending[i].fireTime, clock.now() + days[i] * 86400000.0);
        EXPECT_EQ(pending[i].title, "Come back!");
        EXPECT_EQ(pending[i].data, (nlohmann::json{{"notid", 900 + static_cast<int>(i)}}));
    }
    EXPECT_EQ(pending[2].text, "Enjoy the real journey!");
    EXPECT_NE(pending[1].text.find("Kelvora"), std::string::npos);

    turn(); // the burst of changes is written once
    EXPECT_EQ(FileNotificationScheduler(data, nullptr).pending().size(), 9u) << "kept on disk for later runs";

    notifications->opened(pending[0].data);
    notifications->received(nlohmann::json{{"notid", 12}});
    EXPECT_EQ(events(), (std::vector<std::string>{"startNotifInvitation", "startNotifCustom"}));
}

} // namespace
} // namespace kv
