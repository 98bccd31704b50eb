/*
 * Stands in for a device with a list of end times. play works out a sound's end from its stored
 * length and the clock, and endDue compares those ends with the clock, frees the channels that are
 * due and hands their ids to completions_. Both tick and play run endDue, so a channel can come
 * free between frames.
 */
#include "platform/audio/SilentAudio.h"

#include "platform/core/Clock.h"

#include <algorithm>
#include <utility>

namespace kv {

SilentAudio::SilentAudio(Clock& clock, Post post, int channels)
    : clock_(clock), completions_(std::move(post)), channels_(channels) {}

SoundId SilentAudio::load(const Pcm& pcm) { return loadLength(pcm.durationMs()); }

SoundId SilentAudio::loadLength(double ms) {
    // Lengths are only appended, so an index stays valid as the sound's id.
    durations_.push_back(ms);
    return static_cast<SoundId>(durations_.size() - 1);
}

std::optional<ChannelId> SilentAudio::play(SoundId sound, double volume, Finished finished) {
    if (sound < 0 || sound >= static_cast<SoundId>(durations_.size())) return std::nullopt;
    // A real device frees a channel the moment its sound ends, whether or not a frame came.
    endDue();
    if (static_cast<int>(playing_.size()) >= channels_) return std::nullopt;
    ChannelId id = ++next_;
    // A 500 ms sound started at clock time 1000 gets endMs 1500 and ends at the first endDue from
    // then on.
    playing_.push_back({id, clock_.now() + durations_[sound], volume});
    completions_.expect(id, std::move(finished));
    return id;
}

void SilentAudio::setVolume(ChannelId channel, double volume) {
    if (Playing* p = find(channel)) p->volume = volume;
}

void SilentAudio::stop(ChannelId channel) {
    std::erase_if(playing_, [channel](const Playing& p) { return p.id == channel; });
    completions_.forget(channel);
}

void SilentAudio::tick() { endDue(); }

std::optional<double> SilentAudio::volume(ChannelId channel) const {
    for (const Playing& p : playing_)
        if (p.id == channel) return p.volume;
    return std::nullopt;
}

void SilentAudio::endDue() {
    // Read once, so that the ids delivered are exactly the entries erased below.
    double now = clock_.now();
    // Ends in order of starting, as one device would report them.
    for (const Playing& p : playing_)
        if (p.endMs <= now) completions_.deliver(p.id);
    std::erase_if(playing_, [now](const Playing& p) { return p.endMs <= now; });
}

SilentAudio::Playing* SilentAudio::find(ChannelId channel) {
    auto it = std::find_if(playing_.begin(), playing_.end(), [channel](const Playing& p) { return p.id == channel; });
    return it == playing_.end() ? nullptr : &*it;
}

} // namespace kv
