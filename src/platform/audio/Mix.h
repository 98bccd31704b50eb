#pragma once

#include <cstddef>

namespace kv {

// How the device sums the channels: each sound is scaled into its share of full scale, and the
// sum passes a limiter. At this share one of each effect over the music stays under the
// limiter's threshold, so the usual overlap sounds exactly as made, while a single effect loses
// only 2 dB; what piles up beyond that (several pops of food eaten in the same pass, say) is
// the limiter's to catch.
namespace mix {

// The device's volume scale: SDL_mixer's, 0..128 in whole steps.
constexpr int kVolumeSteps = 128;
// The share of full scale each channel gets (see above).
constexpr double kChannelGain = 0.8;

// The step a channel at `volume` (0..1) plays at, with the channel's share applied.
int channelVolume(double volume);

} // namespace mix

// A limiter on the summed signal that never lets a sample past the ceiling, without looking
// ahead. Below the threshold nothing changes at all; above it the gain falls within about a
// millisecond and recovers over the release, the same gain for every channel so the stereo
// picture stays put. While the gain is still falling a soft clip bends the peaks below the
// ceiling, so a sudden burst cannot get through either.
class Limiter {
public:
    struct Settings {
        double threshold = 0.708; // -3 dBFS
        double ceiling = 0.891;   // -1 dBFS
        double attackMs = 1;
        double releaseMs = 150;
    };

    // For `channels` interleaved at `rate` samples a second, with the default or the given settings.
    Limiter(int rate, int channels) : Limiter(rate, channels, Settings{}) {}
    Limiter(int rate, int channels, Settings settings);

    // Interleaved samples, full scale at 1, changed in place.
    void process(float* samples, size_t frames);
    // The gain now applied, 1 below the threshold, and the channels the limiter expects.
    double gain() const { return gain_; }
    int channels() const { return channels_; }

private:
    float bend(float sample) const;

    Settings settings_;
    int channels_;
    double attack_;  // share of the way to the wanted gain covered per sample
    double release_;
    double gain_ = 1;
};

} // namespace kv
