#pragma once

#include "game/Application.h"
#include "config/services/KvMobileUtils.h"
#include "config/services/GamePlayConfig.h"
#include "config/Settings.h"
#include "config/services/Fakes.h"
#include "config/services/HttpsHost.h"
#include "platform/app/TaskQueue.h"
#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/services/DialogRatingService.h"
#include "platform/services/FileAnalytics.h"
#include "platform/services/FileNotificationScheduler.h"
#include "platform/services/RecordingUrlOpener.h"
#include "platform/services/ScriptedDialogs.h"
#include "platform/stage/Stage.h"
#include "support/TestSupport.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <thread>

namespace kv::test {

// The one file host of this test program, made on first use.
inline HttpsHost& host() {
    static HttpsHost instance;
    return instance;
}

inline const char* kConfigFile = "/qztgames/Kelvora+/AdsConfig.txt";

// The services facade of one run of the game, on a virtual clock, with scripted dialogs and ad
// networks, the desktop's file-backed analytics, notifications and rating, and the real HTTP
// client. restart() is the next run on the same data directory.
struct ServicesFixture : ::testing::Test {
    VirtualClock clock{1767225600000.0};
    Random random{7};
    TempDir dir;
    std::filesystem::path data = dir.path() / "data";
    TaskQueue queue;
    RecordingUrlOpener urls;
    FakeChartboost chartboost;
    FakeRevMob revmob;
    FakeAdMob admob;
    FakePush push;
    std::string fileHostUrl;
    std::string caFile;
    nlohmann::json config = {{"gameid", "Kelvora"},       {"version", 121},          {"googleid", "com.example.kelvora"},
                             {"chartboostid", "cb-id"},   {"chartboostsig", "cb-sig"}, {"admobid", "am-unit"},
                             {"revmobid", "rm-id"},       {"flurryid", "FLURRYKEY"}};
    std::map<std::string, std::string> builtIn; // images built into the application: file name -> bytes
    int announced = 0;
    std::vector<bool> awake; // what the facade asked of the screen's keep-awake, in order

    std::unique_ptr<Stage> stage;
    std::unique_ptr<ScriptedDialogs> dialogs;
    std::unique_ptr<HttpClient> http;
    std::unique_ptr<FileAnalytics> analytics;
    std::unique_ptr<FileNotificationScheduler> notifications;
    std::unique_ptr<DialogRatingService> rating;
    std::unique_ptr<Application> app;
    std::unique_ptr<KvMobileUtils> utils;
    EventSender::ListenerPtr counter = EventSender::listener([this] { ++announced; });

    void SetUp() override {
        log::setQuiet(std::getenv("KV_VERBOSE") == nullptr);
        config["notifications"] = gamePlayConfig(Settings())["notifications"];
    }
    void TearDown() override {
        stop();
        log::setQuiet(false);
    }

    void useHost() {
        fileHostUrl = host().url();
        caFile = host().caFile();
    }
    ServicePlatform platform() {
        ServicePlatform p;
        p.http = http.get();
        p.fileHostUrl = fileHostUrl;
        p.notifications = notifications.get();
        p.rating = rating.get();
        p.analytics = analytics.get();
        p.chartboost = &chartboost;
        p.revmob = &revmob;
        p.admob = &admob;
        p.push = &push;
        p.builtInImage = [this](const std::string& file) {
            auto it = builtIn.find(file);
            if (it == builtIn.end()) return std::span<const uint8_t>();
            return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(it->second.data()), it->second.size());
        };
        return p;
    }
    void start() {
        stage = std::make_unique<Stage>(clock, random);
        stage->dataDir = data;
        stage->post = [this](std::function<void()> task) { queue.post(std::move(task)); };
        dialogs = std::make_unique<ScriptedDialogs>(queue);
        stage->dialogs = dialogs.get();
        stage->urls = &urls;
        stage->keepAwake = [this](bool on) { awake.push_back(on); };
        http = std::make_unique<HttpClient>(HttpOptions{caFile}, stage->post);
        analytics = std::make_unique<FileAnalytics>(data / "analytics.jsonl", clock);
        notifications = std::make_unique<FileNotificationScheduler>(data, stage->post);
        rating = std::make_unique<DialogRatingService>(dialogs.get(), &urls, data, 121, "market://details?id=x");
        app = std::make_unique<Application>(data, nullptr);
        utils = std::make_unique<KvMobileUtils>(app->onAdConfEvent, clock);
        app->utils = utils.get();
        utils->configure(platform());
        app->onAdConfEvent.addListener(counter);
        announced = 0;
        utils->init(stage.get(), config);
    }
    void stop() {
        utils.reset();
        app.reset();
        rating.reset();
        notifications.reset();
        analytics.reset();
        http.reset();
        dialogs.reset();
        stage.reset();
        queue.runPending(); // tasks of the old run find nothing to act on
    }
    void restart() {
        stop();
        start();
    }

    void turn() {
        http->poll();
        queue.runPending();
        utils->advance();
    }
    // Turns the loop until `done` holds (true) or a generous real-time limit passes (false).
    bool waitFor(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(20)) {
        auto until = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            turn();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // Turns the loop until the HTTP client has nothing in flight and the queue is empty.
    void settle() {
        waitFor([this] { return http->pending() == 0 && queue.empty(); });
        turn();
    }
    // Virtual time passes (no frames run meanwhile); then the timers get their turn.
    void later(double ms) {
        clock.advance(ms);
        turn();
    }

    // Named events written by the analytics service.
    std::vector<std::string> events() const {
        std::vector<std::string> names;
        std::ifstream in(data / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::json::parse(line);
            if (j.contains("event")) names.push_back(j["event"]);
        }
        return names;
    }
    size_t eventCount(const std::string& name) const {
        auto all = events();
        return static_cast<size_t>(std::count(all.begin(), all.end(), name));
    }
    const nlohmann::json* stored(const std::string& key) const { return utils->store->get(key); }
    std::vector<std::string> dialogTitles() const {
        std::vector<std::string> titles;
        for (const auto& d : dialogs->shown()) titles.push_back(d.title);
        return titles;
    }
};

} // namespace kv::test
