#pragma once

#include "platform/audio/Audio.h"
#include "sound/SoundBank.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace kv {

// Short sound effects, any number at once, each from its beginning at full volume.
class SoundManager {
public:
    static constexpr double MAX_VOLUME = 1;

    // Plays on `audio`; destroyed, it stops every effect still sounding.
    explicit SoundManager(Audio& audio);
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // Starts the effect once; muted, or with no free channel, it is not heard.
    void playSound(const Sound& asset);
    // Cuts every effect now playing.
    void stopAllSounds();
    // Muting cuts what plays and silences what comes until unmuted.
    bool muted() const { return _muted; }
    void setMuted(bool value);

    // The effects now playing.
    int playing() const { return static_cast<int>(_sounds.size()); }
    // For the headless dump: every effect started so far by name, in order, and what plays now.
    nlohmann::json state() const;

    const double _volume = MAX_VOLUME;

private:
    struct Playing {
        const Sound* asset;
        ChannelId channel;
    };

    void finished(ChannelId channel);

    Audio& audio_;
    bool _muted = false;
    std::vector<Playing> _sounds;
    std::vector<const Sound*> started_;
};

} // namespace kv
