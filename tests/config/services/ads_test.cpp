/*
 * Drives the fullscreen ad requests of the facade through scripted Chartboost, RevMob and AdMob
 * fakes, and checks which network is asked, when an ad counts as shown and when a request is
 * refused. Each case calls showFullscreenAd() for a location, then plays the network's part with
 * answer() and reads the recorded calls. The stored "lastFullscreenAdTime" links the requests: it
 * decides whether a later one may proceed. Time is virtual, so intervals and the time-out are met
 * to the millisecond. The fakes belong to the fixture and outlive a restart, so their call lists
 * must be cleared between steps.
 */
#include "config/services/ServicesFixture.h"

namespace kv {
namespace {

using CbType = ChartboostEvent::Type;

// Requests on a settled configuration (no file host: it fails at once and keeps the defaults).
struct Ads : test::ServicesFixture {
    void SetUp() override {
        ServicesFixture::SetUp();
        start();
        // Starting already makes the networks cache and load, so those calls are dropped here;
        // otherwise the exact lists compared below would contain them.
        clearCalls();
    }
    void clearCalls() {
        chartboost.calls.clear();
        revmob.calls.clear();
        admob.calls.clear();
    }
    // A later run of the installation: "firstlaunch" is false from then on.
    void secondRun() {
        restart();
        clearCalls();
    }
    bool asked(const std::vector<std::string>& calls, const std::string& call) {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    // Dereferences the stored value, so a time must have been recorded first; a case that cannot
    // be sure of that checks stored() before calling this.
    double lastAd() const { return stored("lastFullscreenAdTime")->get<double>(); }
};

TEST_F(Ads, TheFirstRunOnlyStartsTheClockAtANotOnFirstLocation) {
    utils->showFullscreenAd("activate");
    EXPECT_TRUE(chartboost.calls.empty());
    ASSERT_TRUE(stored("lastFullscreenAdTime"));
    EXPECT_EQ(lastAd(), clock.now());

    // The data directory and the clock both carry over to the next run. The time stored by the
    // refused request is 301 s old by then, just over the 300 s that "activate" needs.
    later(301000);
    secondRun();
    utils->showFullscreenAd("activate");
    EXPECT_EQ(chartboost.calls, (std::vector<std::string>{"cache Startup"}));
}

TEST_F(Ads, IntervalsArePerLocationFromTheLastAdAnywhereAndStrict) {
    secondRun();
    chartboost.cached.insert(Chartboost::kLevelComplete);
    utils->showFullscreenAd("interlevel"); // shown at once from the cache
    EXPECT_EQ(chartboost.calls, (std::vector<std::string>{"show Level Complete"}));
    double shown = lastAd();

    struct Case {
        double atSeconds;
        const char* location;
        bool proceeds;
    };
    // Times count from the one ad shown above, whichever location asks: "interlevel" opens after
    // 180 s and "activate" after 300 s, and the exact limit is still refused. Thus at 200 s
    // "activate" is refused although "interlevel" would pass.
    for (const Case& c : {Case{180, "interlevel", false}, Case{180.001, "interlevel", true}, Case{200, "activate", false},
                          Case{300, "activate", false}, Case{300.001, "activate", true}}) {
        SCOPED_TRACE(std::to_string(c.atSeconds) + " " + c.location);
        clock.set(shown + c.atSeconds * 1000);
        chartboost.calls.clear();
        chartboost.cached.clear(); // a walk that proceeds asks Chartboost to cache and stops there
        utils->showFullscreenAd(c.location);
        EXPECT_EQ(!chartboost.calls.empty(), c.proceeds);
        EXPECT_EQ(lastAd(), shown);
    }
}

TEST_F(Ads, ChartboostThatCannotFillFallsOverToRevMob) {
    secondRun();
    utils->showFullscreenAd("interlevel");
    chartboost.answer(CbType::FailedToLoad, Chartboost::kStartup); // another location: ignored
    EXPECT_TRUE(revmob.calls.empty());
    chartboost.answer(CbType::FailedToLoad, Chartboost::kLevelComplete);
    EXPECT_EQ(revmob.calls, (std::vector<std::string>{"createFullscreen", "showFullscreen"}));
    EXPECT_EQ(chartboost.events.count(), 0u);

    // Two seconds separate the request from the ad's arrival, so the next check proves that the
    // interval counts from the arrival.
    later(2000);
    revmob.answer(RevMobEvent::Type::FullscreenReceived);
    EXPECT_EQ(lastAd(), clock.now());
    EXPECT_EQ(revmob.events.count(), 0u);
    later(20000);
    EXPECT_EQ(eventCount("fsAdTimeout"), 0u) << "a shown ad stops the time-out";
}

TEST_F(Ads, TheTimeOutLogsItselfAndALateChartboostAdIsNotShown) {
    secondRun();
    utils->showFullscreenAd("interlevel");
    later(9999);
    EXPECT_EQ(eventCount("fsAdTimeout"), 0u);
    later(1);
    EXPECT_EQ(eventCount("fsAdTimeout"), 1u);
    EXPECT_TRUE(utils->ads.sFSStopDisplay);
    chartboost.calls.clear();
    chartboost.answer(CbType::Cached, Chartboost::kLevelComplete);
    EXPECT_TRUE(chartboost.calls.empty());
    // An ad that never appeared leaves no time behind, so it does not hold back the next request.
    EXPECT_FALSE(stored("lastFullscreenAdTime"));
}

TEST_F(Ads, AdMobShowsWhatItReceivesAndALateOneIsDropped) {
    secondRun();
    // The short interval lets this case ask again after each step of 2000 ms.
    utils->ads.sFSAdStrategy = nlohmann::json::parse(R"({"interlevel": {"networks": [["am", "rm"]], "interval": 1}})");
    utils->showFullscreenAd("interlevel");
    EXPECT_EQ(admob.calls, (std::vector<std::string>{"load am-unit"}));
    admob.answer(AdMobEvent::Type::Received, AdMobEvent::Kind::Banner); // not ours
    EXPECT_EQ(admob.calls.size(), 1u);
    admob.answer(AdMobEvent::Type::Received);
    admob.answer(AdMobEvent::Type::Presented);
    EXPECT_EQ(admob.calls.back(), "showPending");
    EXPECT_EQ(lastAd(), clock.now());
    admob.answer(AdMobEvent::Type::Dismissed);
    EXPECT_EQ(admob.calls.back(), "load am-unit") << "the next one is preloaded";
    EXPECT_EQ(admob.events.count(), 0u);

    later(2000);
    admob.calls.clear();
    utils->showFullscreenAd("interlevel");
    later(10000);
    admob.answer(AdMobEvent::Type::Received);
    EXPECT_EQ(admob.calls, (std::vector<std::string>{"load am-unit"}));

    // Failing to receive goes on with RevMob; an unsupported AdMob ends the walk there.
    later(2000);
    utils->showFullscreenAd("interlevel");
    admob.answer(AdMobEvent::Type::FailedToReceive);
    EXPECT_EQ(revmob.calls.front(), "createFullscreen");
    admob.isSupported = false;
    revmob.calls.clear();
    // Longer than the 10 s time-out, so the RevMob request left open above is over before the next
    // one.
    later(20000);
    utils->showFullscreenAd("interlevel");
    EXPECT_TRUE(revmob.calls.empty());
}

TEST_F(Ads, TablesFromOutsideCanSwitchALocationOffOrNameAnythingWithoutHarm) {
    secondRun();
    utils->ads.sFSAdStrategy = nlohmann::json::parse(R"({
        "off": {"networks": [["cb"]], "interval": 0, "strategy": 0},
        "odd": {"networks": [[7, "xx", "al", "cb"]], "interval": "soon"},
        "empty": {"networks": []},
        "custom": {"networks": [["cb"]]}
    })");
    for (const char* location : {"off", "odd", "empty", "unknown"}) utils->showFullscreenAd(location);
    EXPECT_TRUE(chartboost.calls.empty()) << "\"al\" ends the walk before Chartboost";
    // With neither an interval nor a strategy the entry still works, and a location without a
    // Chartboost name of its own uses "Default".
    utils->showFullscreenAd("custom");
    EXPECT_EQ(chartboost.calls, (std::vector<std::string>{"cache Default"}));
}

} // namespace
} // namespace kv
