#include "sound/SoundManager.h"

#include <algorithm>

namespace kv {

SoundManager::SoundManager(Audio& audio) : audio_(audio) {}

// Stopping cancels the end notifications, which would otherwise reach a manager that is gone.
SoundManager::~SoundManager() { stopAllSounds(); }

void SoundManager::playSound(const Sound& asset) {
    if (_muted) return;
    auto channel = audio_.play(asset.id, _volume, [this](ChannelId ended) { finished(ended); });
    // No free channel: the effect is simply not heard.
    if (!channel) return;
    _sounds.push_back({&asset, *channel});
    started_.push_back(&asset);
}

void SoundManager::stopAllSounds() {
    for (const Playing& p : _sounds) audio_.stop(p.channel);
    _sounds.clear();
}

void SoundManager::setMuted(bool value) {
    if (value == _muted) return;
    _muted = value;
    if (_muted) stopAllSounds();
}

void SoundManager::finished(ChannelId channel) {
    std::erase_if(_sounds, [channel](const Playing& p) { return p.channel == channel; });
}

nlohmann::json SoundManager::state() const {
    nlohmann::json started = nlohmann::json::array();
    for (const Sound* s : started_) started.push_back(s->name);
    nlohmann::json playing = nlohmann::json::array();
    for (const Playing& p : _sounds) playing.push_back(p.asset->name);
    return {{"started", started}, {"playing", playing}, {"muted", _muted}};
}

} // namespace kv
