#pragma once

#include "platform/audio/Audio.h"
#include "platform/audio/Completions.h"

#include <vector>

namespace kv {

// A device that plays nothing yet keeps channels busy for as long as their sound lasts on the
// given clock, so that headless runs and tests see channels run out and sounds end at the
// virtual time a player would hear them end. Needs tick() once per frame.
class SilentAudio : public Audio {
public:
    // Sounds end on `clock`; their ends reach the main thread through `post`.
    SilentAudio(Clock& clock, Post post, int channels = 16);

    // Audio: only a sound's length is kept, and a channel stays busy for that long on the clock.
    SoundId load(const Pcm& pcm) override;
    bool needsSamples() const override { return false; }
    SoundId loadLength(double ms) override;
    std::optional<ChannelId> play(SoundId sound, double volume, Finished finished) override;
    void setVolume(ChannelId channel, double volume) override;
    void stop(ChannelId channel) override;
    void tick() override;
    int channels() const override { return channels_; }

    // For inspection: the volume a playing channel was last given, or none when it has ended.
    std::optional<double> volume(ChannelId channel) const;

private:
    struct Playing {
        ChannelId id;
        double endMs;
        double volume;
    };

    void endDue();
    Playing* find(ChannelId channel);

    Clock& clock_;
    Completions completions_;
    int channels_;
    std::vector<double> durations_; // ms, by sound id
    std::vector<Playing> playing_;
    ChannelId next_ = 0;
};

} // namespace kv
