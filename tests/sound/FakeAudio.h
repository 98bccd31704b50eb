#pragma once

#include "platform/audio/Audio.h"

#include <map>
#include <vector>

namespace kv::test {

// A device whose channels end only when the test says so; it records what was asked of it.
class FakeAudio : public Audio {
public:
    struct Play {
        SoundId sound;
        double volume;
        Finished finished;
        bool stopped = false;
        bool ended = false;
        bool live() const { return !stopped && !ended; }
    };

    explicit FakeAudio(int channelCount = 8) : channelCount_(channelCount) {}

    SoundId load(const Pcm&) override { return loaded_++; }

    std::optional<ChannelId> play(SoundId sound, double volume, Finished finished) override {
        if (live() >= channelCount_) return std::nullopt;
        plays[++next_] = {sound, volume, std::move(finished)};
        order.push_back(next_);
        return next_;
    }
    void setVolume(ChannelId channel, double volume) override { plays.at(channel).volume = volume; }
    void stop(ChannelId channel) override { plays.at(channel).stopped = true; }
    void tick() override {}
    int channels() const override { return channelCount_; }

    // The channel's sound reaches its end; the device reports it unless it was stopped.
    void end(ChannelId channel) {
        Play& p = plays.at(channel);
        p.ended = true;
        if (!p.stopped && p.finished) p.finished(channel);
    }
    int live() const {
        int n = 0;
        for (const auto& [id, p] : plays) n += p.live();
        return n;
    }

    std::map<ChannelId, Play> plays;
    std::vector<ChannelId> order; // channel ids in the order they started

private:
    int channelCount_;
    SoundId loaded_ = 0;
    ChannelId next_ = 0;
};

} // namespace kv::test
