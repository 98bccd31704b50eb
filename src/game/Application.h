#pragma once

#include "cloud/CloudManager.h"
#include "cloud/CloudSettings.h"
#include "cloud/Parse.h"
#include "cloud/ParseDB.h"
#include "config/AppData.h"
#include "platform/core/Clock.h"
#include "platform/core/EventSender.h"
#include "platform/net/HttpClient.h"
#include "platform/store/Store.h"
#include "sound/SoundSystem.h"

#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kv {

class KvMobileUtils;
class Logic;

// The application singleton: owns the application record and announces readiness on
// onAdConfEvent once the services have settled.
class Application {
public:
    // The record lives in `dataDir`; with no `audio` the game is silent.
    Application(std::filesystem::path dataDir, Audio* audio);

    EventSender onAdConfEvent;

    // Failures that matter for support; the cloud error log replaces the default log line.
    std::function<void(const std::string& message)> reportError;

    // Before initialize(): the HTTP client, the cloud's settings and the clock of the return rule.
    // Without it the cloud stays off.
    void configureCloud(HttpClient& http, const CloudSettings& settings, Clock& clock);
    // Opens the application record, starts the cloud sync and the sound, with `logic` as the root.
    void initialize(Logic& logic);
    // The application went to the background: the cloud, the record and the sound are told.
    void onDeactivate();
    // The application came back: the sound, a full-screen ad and the cloud are told.
    void onActivate();
    // The end of a match found a new best length.
    void saveBestScore(double score);
    // Every uncaught error goes to the cloud error log (when there is one) with `version`.
    void logUncaughtError(std::exception_ptr error, std::string& lastLoggedStacktrace);
    // Once per displayed frame, paused or not, so that fades begun in the background still end.
    void advance(double now);

    // The services facade's advertising id (none while unknown or when tracking is limited).
    std::optional<std::string> getDeviceId() const;

    // The services facade, set by the root that makes it.
    KvMobileUtils* utils = nullptr;
    Logic* appRoot = nullptr;
    std::unique_ptr<AppData> data;
    std::unique_ptr<SoundSystem> sound;
    SoundManager* snd = nullptr;
    MusicManager* mus = nullptr;
    // This build's version, sent with every error record.
    int version = 121;
    DeviceInfo device;
    std::unique_ptr<Parse> parse;
    std::unique_ptr<ParseDB> parseDB;
    std::unique_ptr<CloudManager> cloudManager;

private:
    std::filesystem::path dataDir_;
    Audio* audio_;
    std::unique_ptr<Store> store_;
    // When the sounds were last advanced; kNotYet before the first frame.
    static constexpr double kNotYet = -1;
    double lastAdvance_ = kNotYet;
    HttpClient* http_ = nullptr;
    CloudSettings cloudSettings_;
    Clock* clock_ = nullptr;
};

} // namespace kv
