#include "sound/MusicManager.h"

namespace kv {

MusicManager::MusicManager(Audio& audio, SoundManager& sounds, TweenManager& tweens)
    : audio_(audio), sounds_(sounds), tweens_(tweens) {}

// Neither the device nor the tweens may call back into a manager that is gone.
MusicManager::~MusicManager() {
    tweens_.removeTweens(*this);
    if (_channel) audio_.stop(*_channel);
}

void MusicManager::playLoop(const Sound& track) {
    if (_musicClass == &track) return;
    _musicClass = &track;
    // While muted the track only becomes current; unmuting starts it.
    if (_muted) return;
    startChannel();
}

void MusicManager::stop() {
    if (_channel) stopChannel();
    _musicClass = nullptr;
}

void MusicManager::setMuted(bool value) {
    if (value == _muted) return;
    _muted = value;
    if (_muted) {
        if (_channel) stopChannel();
    } else if (_musicClass) {
        startChannel();
    }
}

void MusicManager::setVolume(double value) {
    _volume = value;
    if (_channel) audio_.setVolume(*_channel, value);
}

void MusicManager::startChannel() {
    // A fading channel is kept only while it still sounds the current track: one that reached
    // its end during the fade-out would never report that end again and stay silent for good.
    if (_channel && (channelEnded_ || channelSound_ != _musicClass)) {
        audio_.stop(*_channel);
        _channel.reset();
    }
    if (!_channel) {
        sounds_.stopAllSounds();
        _channel = audio_.play(_musicClass->id, 0, [this](ChannelId ended) { channelEnded(ended); });
        channelSound_ = _musicClass;
        channelEnded_ = false;
        if (_channel) ++starts_;
    }
    listening_ = true;
    tweens_.removeTweens(*this);
    tweens_.tween(*this, {{"volume", MAX_VOLUME}}, FADE_DURATION, 0, Transition::Linear);
    setVolume(0);
}

void MusicManager::stopChannel() {
    tweens_.removeTweens(*this);
    tweens_.tween(*this, {{"volume", 0}}, FADE_DURATION, 0, Transition::Linear, [this] {
        if (_channel) audio_.stop(*_channel);
        _channel.reset();
    });
    listening_ = false;
}

void MusicManager::channelEnded(ChannelId channel) {
    if (channel != _channel) return;
    if (!listening_) {
        channelEnded_ = true;
        return;
    }
    // Looping: the track starts again from its beginning with a new fade-in.
    _channel.reset();
    if (_musicClass) startChannel();
}

nlohmann::json MusicManager::state() const {
    return {{"track", _musicClass ? nlohmann::json(_musicClass->name) : nlohmann::json(nullptr)},
            {"channel", _channel ? nlohmann::json(*_channel) : nlohmann::json(nullptr)},
            {"volume", _volume},
            {"muted", _muted},
            {"playing", isPlaying()},
            {"starts", starts_}};
}

double MusicManager::tweenValue(std::string_view property) const { return property == "volume" ? _volume : 0; }

void MusicManager::setTweenValue(std::string_view property, double value) {
    if (property == "volume") setVolume(value);
}

} // namespace kv
