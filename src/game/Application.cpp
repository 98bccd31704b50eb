/*
 * Builds the application's record, cloud and sound in order, then passes lifecycle events and
 * frames on to whichever of them exist. The cloud and the sound are optional, so later calls test
 * their pointers first. configureCloud has to run before initialize, which decides from the HTTP
 * client whether to build the cloud objects.
 */
#include "game/Application.h"

#include "cloud/UncaughtErrors.h"
#include "config/services/KvMobileUtils.h"
#include "platform/app/ErrorGuard.h"
#include "platform/core/Log.h"
#include "platform/net/DeviceFacts.h"


namespace kv {

Application::Application(std::filesystem::path dataDir, Audio* audio)
    : reportError([](const std::string& message) { log::line(message); }), dataDir_(std::move(dataDir)),
      audio_(audio) {}

void Application::configureCloud(HttpClient& http, const CloudSettings& settings, Clock& clock) {
    http_ = &http;
    cloudSettings_ = settings;
    clock_ = &clock;
}

void Application::initialize(Logic& logic) {
    appRoot = &logic;
    store_ = Store::open(dataDir_, AppData::kStoreName);
    // The lambda looks up reportError at each call, so the record's errors follow the replacement
    // made below.
    data = std::make_unique<AppData>(store_.get(), [this](const std::string& message) { reportError(message); });
    if (http_) {
        // The configured id serves only when there is no services facade; a facade that knows no
        // id leaves it empty.
        device.advertisingId = utils ? getDeviceId() : cloudSettings_.advertisingId;
        device.model = deviceModel();
        device.os = deviceOS();
        device.hasInternetConnection = [this] { return http_->reachable(); };
        parse = std::make_unique<Parse>(*http_, cloudSettings_.endpoint);
        parseDB = std::make_unique<ParseDB>(*parse, data.get(), device);
        cloudManager = std::make_unique<CloudManager>(*parseDB, *data, device);
        reportError = [this](const std::string& message) {
            log::line(message);
            parseDB->saveErrorData(version, message);
        };
    }
    // Runs after the cloud is wired, so errors reported while the record loads already reach the
    // cloud log.
    data->initialize();
    if (cloudManager) cloudManager->sync(true);
    if (audio_) {
        sound = std::make_unique<SoundSystem>(*audio_, data->sndMuted(), data->musMuted());
        // Both pointers reach into the sound system and are valid only while it lives.
        snd = &sound->snd;
        mus = &sound->mus;
    }
    if (utils) utils->setUpPush();
}

std::optional<std::string> Application::getDeviceId() const {
    return utils ? utils->getDeviceID() : std::nullopt;
}

void Application::onDeactivate() {
    // The clock is set whenever a cloud manager exists, because configureCloud stores it together
    // with the HTTP client.
    if (cloudManager) cloudManager->onDeactivate(clock_->now());
    if (data) data->onDeactivate();
    if (sound) sound->deactivate();
}

void Application::onActivate() {
    if (sound) sound->activate();
    if (utils) utils->showFullscreenAd("activate");
    if (cloudManager) cloudManager->onActivate(clock_->now());
}

void Application::saveBestScore(double score) {
    if (parseDB) parseDB->updateBestLength(score);
}

void Application::logUncaughtError(std::exception_ptr error, std::string& lastLoggedStacktrace) {
    if (parseDB)
        kv::logUncaughtError(*parseDB, version, error, lastLoggedStacktrace);
    else
        log::line("uncaught error: " + describeException(error));
}

void Application::advance(double now) {
    if (utils) utils->advance();
    // The first frame has no predecessor and only records its time; after that, frames at 1000 and
    // 1016 advance the sound by 16.
    if (sound && lastAdvance_ != kNotYet) sound->advance(now - lastAdvance_);
    lastAdvance_ = now;
}

} // namespace kv
