#include "platform/audio/Mix.h"

#include <algorithm>
#include <cmath>

namespace kv {

int mix::channelVolume(double volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * kChannelGain * kVolumeSteps));
}

namespace {

// The share of the way a one-pole follower covers per sample, for a time constant in ms.
double follow(double ms, int rate) { return 1 - std::exp(-1000.0 / (std::max(ms, 0.001) * std::max(rate, 1))); }

} // namespace

Limiter::Limiter(int rate, int channels, Settings settings)
    : settings_(settings),
      channels_(std::max(channels, 1)),
      attack_(follow(settings.attackMs, rate)),
      release_(follow(settings.releaseMs, rate)) {}

void Limiter::process(float* samples, size_t frames) {
    for (size_t f = 0; f < frames; ++f) {
        float* frame = samples + f * static_cast<size_t>(channels_);
        double peak = 0;
        for (int c = 0; c < channels_; ++c) peak = std::max(peak, static_cast<double>(std::abs(frame[c])));
        double wanted = peak > settings_.threshold ? settings_.threshold / peak : 1.0;
        gain_ += (wanted - gain_) * (wanted < gain_ ? attack_ : release_);
        for (int c = 0; c < channels_; ++c) frame[c] = bend(static_cast<float>(frame[c] * gain_));
    }
}

// Unchanged up to the threshold, then a curve that leaves it at the same slope and approaches
// the ceiling without reaching it.
float Limiter::bend(float sample) const {
    double size = std::abs(sample);
    if (size <= settings_.threshold) return sample;
    double room = settings_.ceiling - settings_.threshold;
    double bent = settings_.threshold + room * std::tanh((size - settings_.threshold) / room);
    return static_cast<float>(std::copysign(bent, sample));
}

} // namespace kv
