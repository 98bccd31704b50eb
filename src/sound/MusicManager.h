#pragma once

#include "platform/audio/Audio.h"
#include "sound/SoundBank.h"
#include "sound/SoundManager.h"
#include "sound/TweenManager.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace kv {

// One looping music track with one-second linear fades. The track loops by starting again with a
// fresh fade-in each time it ends; a channel that is fading out can be brought back.
class MusicManager : public Tweenable {
public:
    static constexpr double MAX_VOLUME = 0.5;
    static constexpr double FADE_DURATION = 1; // seconds

    // Plays on `audio` with fades by `tweens`; destroyed, it stops its channel at once.
    MusicManager(Audio& audio, SoundManager& sounds, TweenManager& tweens);
    ~MusicManager() override;
    MusicManager(const MusicManager&) = delete;
    MusicManager& operator=(const MusicManager&) = delete;

    // Makes `track` the current one and fades it in, unless it already is or the music is muted.
    void playLoop(const Sound& track);
    // Fades the track out; no track is current afterwards.
    void stop();
    // Muted, the track fades out but stays current, and unmuting starts it again.
    bool muted() const { return _muted; }
    void setMuted(bool value);
    // True while a channel sounds, fading out included.
    bool isPlaying() const { return _channel.has_value(); }

    // The volume now, 0 up to MAX_VOLUME, as the fades move it.
    double volume() const { return _volume; }
    // Applied at once to the channel that sounds; the fades animate it.
    void setVolume(double value);

    // The current track (null when none) and the channel it sounds on.
    const Sound* track() const { return _musicClass; }
    std::optional<ChannelId> channel() const { return _channel; }
    // For the headless dump: the current track, its channel and volume, and how often a channel started.
    nlohmann::json state() const;

    // The fades animate "volume".
    double tweenValue(std::string_view property) const override;
    void setTweenValue(std::string_view property, double value) override;

private:
    void startChannel();
    void stopChannel();
    void channelEnded(ChannelId channel);

    Audio& audio_;
    SoundManager& sounds_;
    TweenManager& tweens_;
    double _volume = MAX_VOLUME;
    bool _muted = false;
    std::optional<ChannelId> _channel;
    const Sound* _musicClass = nullptr;
    const Sound* channelSound_ = nullptr; // what _channel plays
    bool listening_ = false;               // whether the end of _channel restarts the track
    bool channelEnded_ = false;            // _channel has already reached its end
    int starts_ = 0;
};

} // namespace kv
