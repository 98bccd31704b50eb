#pragma once

#include "platform/audio/Pcm.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kv {

class Clock;

using SoundId = int;
// The id of a sound the device refused or has not loaded.
constexpr SoundId kNoSound = -1;
// One playback of one sound. Ids are never reused, so a stale id can never reach a newer sound.
using ChannelId = uint64_t;
// Hands work to the main thread (the stage's `post`).
using Post = std::function<void(std::function<void()>)>;

// Sound playback with a fixed number of channels. Everything here is called on the main thread,
// and every notification arrives there through `post`, whatever thread the device runs on.
class Audio {
public:
    using Finished = std::function<void(ChannelId channel)>;

    virtual ~Audio() = default;

    // Makes the samples playable; kNoSound when the device refuses them.
    virtual SoundId load(const Pcm& pcm) = 0;
    // False for a device that only keeps time: it needs a sound's length, not its samples, so
    // nothing has to be synthesised for it (loadLength in place of load).
    virtual bool needsSamples() const { return true; }
    // Makes a sound of `ms` playable on a device that does not need its samples; kNoSound on one that does.
    virtual SoundId loadLength(double ms) {
        (void)ms;
        return kNoSound;
    }
    // Starts the sound once from its beginning at `volume` (0..1) on a free channel; none when
    // every channel is busy or the sound is unknown. `finished` runs (through `post`) when the
    // sound ends by itself, with the channel's id; it never runs once stop() was called for it.
    virtual std::optional<ChannelId> play(SoundId sound, double volume, Finished finished) = 0;
    // The volume of a channel still playing, and its end; a channel that has ended is ignored.
    virtual void setVolume(ChannelId channel, double volume) = 0;
    virtual void stop(ChannelId channel) = 0;
    // Once per frame on the main thread: lets a device without a clock of its own notice ends.
    virtual void tick() = 0;
    // How many sounds can play at once.
    virtual int channels() const = 0;
};

// The sound device when `device` is set and one can be opened; otherwise (and after one log line
// saying why) a silent device that keeps time on `clock`, so the game runs the same either way.
std::unique_ptr<Audio> openAudio(Clock& clock, Post post, bool device, int channels = 16);

} // namespace kv
