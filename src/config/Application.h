#pragma once

#include "config/AppData.h"
#include "config/EventSender.h"
#include "platform/store/Store.h"
#include "sound/SoundSystem.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace kv {

class Logic;

// The application singleton: owns the application record and announces readiness on
// onAdConfEvent once the services have settled.
class Application {
public:
    Application(std::filesystem::path dataDir, Audio* audio);

    EventSender onAdConfEvent;

    // Failures that matter for support; the cloud error log replaces the default log line.
    std::function<void(const std::string& message)> reportError;

    void initialize(Logic& logic);
    void onDeactivate();
    void onActivate();
    // Once per displayed frame, paused or not, so that fades begun in the background still end.
    void advance(double now);

    Logic* appRoot = nullptr;
    std::unique_ptr<AppData> data;
    std::unique_ptr<SoundSystem> sound;
    SoundManager* snd = nullptr;
    MusicManager* mus = nullptr;

private:
    std::filesystem::path dataDir_;
    Audio* audio_;
    std::unique_ptr<Store> store_;
    double lastAdvance_ = -1;
};

} // namespace kv
