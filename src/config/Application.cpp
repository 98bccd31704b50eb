/*
 * Brings up the record first and the sound after it, because the sound system starts from the
 * record's mute flags. Without audio, sound, snd and mus stay null.
 */
#include "config/Application.h"

#include "platform/core/Log.h"

namespace kv {

Application::Application(std::filesystem::path dataDir, Audio* audio)
    : reportError([](const std::string& message) { log::line(message); }), dataDir_(std::move(dataDir)),
      audio_(audio) {}

void Application::initialize(Logic& logic) {
    appRoot = &logic;
    store_ = Store::open(dataDir_, AppData::kStoreName);
    // The lambda looks reportError up at each call, so a handler assigned later also receives
    // store failures.
    data = std::make_unique<AppData>(store_.get(), [this](const std::string& message) { reportError(message); });
    data->initialize();
    if (!audio_) return;
    sound = std::make_unique<SoundSystem>(*audio_, data->sndMuted(), data->musMuted());
    snd = &sound->snd;
    mus = &sound->mus;
}

void Application::onDeactivate() {
    if (data) data->onDeactivate();
    if (sound) sound->deactivate();
}

void Application::onActivate() {
    if (sound) sound->activate();
}

void Application::advance(double now) {
    // The first call only notes the time, as lastAdvance_ starts at -1.
    if (sound && lastAdvance_ >= 0) sound->advance(now - lastAdvance_);
    lastAdvance_ = now;
}

} // namespace kv
