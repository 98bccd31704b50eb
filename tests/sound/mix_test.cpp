#include "platform/audio/Mix.h"
#include "sound/MusicManager.h"
#include "sound/SoundManager.h"
#include "sound/Synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kv {
namespace {

constexpr int kRate = 44100;
constexpr int kOutputs = 2;
constexpr double kFullScale = 1.0;

double dB(double v) { return 20 * std::log10(std::max(v, 1e-12)); }

// One sound on its way into the sum, at the device's rate.
std::vector<double> atDeviceRate(const Pcm& pcm) {
    std::vector<double> out;
    const double step = static_cast<double>(pcm.rate) / kRate;
    const size_t n = static_cast<size_t>(pcm.samples.size() / step);
    for (size_t i = 0; i < n; ++i) {
        double at = i * step;
        size_t k = static_cast<size_t>(at);
        double next = k + 1 < pcm.samples.size() ? pcm.samples[k + 1] : pcm.samples[k];
        out.push_back((pcm.samples[k] + (at - k) * (next - pcm.samples[k])) / 32768.0);
    }
    return out;
}

// The device's sum: each channel scaled by its volume step and added, stereo, in floating point.
struct Bus {
    std::vector<float> samples; // interleaved

    explicit Bus(double seconds) : samples(static_cast<size_t>(seconds * kRate) * kOutputs) {}

    // From sample `from` of the sound on; a looping sound (the music) starts over at its end.
    void add(const std::vector<double>& sound, double volume, size_t from = 0, bool loop = false) {
        const double scale = static_cast<double>(mix::channelVolume(volume)) / mix::kVolumeSteps;
        for (size_t i = 0; i < frames(); ++i) {
            size_t at = from + i;
            if (loop) at %= sound.size();
            if (at >= sound.size()) break;
            for (int c = 0; c < kOutputs; ++c) samples[i * kOutputs + c] += static_cast<float>(sound[at] * scale);
        }
    }
    size_t frames() const { return samples.size() / kOutputs; }
    double peak() const {
        double top = 0;
        for (size_t i = 0; i < samples.size(); ++i) top = std::max(top, std::abs(double(samples[i])));
        return top;
    }
    double rms() const {
        double sum = 0;
        for (float v : samples) sum += double(v) * v;
        return std::sqrt(sum / static_cast<double>(std::max<size_t>(samples.size(), 1)));
    }
    void limit() { Limiter(kRate, kOutputs).process(samples.data(), frames()); }
};

struct Sounds {
    std::vector<double> click = atDeviceRate(makeClick());
    std::vector<double> boost = atDeviceRate(makeBoost());
    std::vector<double> eat = atDeviceRate(makeEat());
    std::vector<double> music = atDeviceRate(makeMenuS());

    // Where the music is loudest: the worst place for effects to land.
    size_t musicPeak() const {
        auto loudest = std::max_element(music.begin(), music.end(), [](double a, double b) { return std::abs(a) < std::abs(b); });
        return static_cast<size_t>(loudest - music.begin());
    }
};

const Sounds& sounds() {
    static const Sounds s;
    return s;
}

// The usual overlap never reaches the limiter, so it never changes the sound.
TEST(Mix, OneOfEachEffectOverTheMusicLeavesTheLimiterAlone) {
    const Sounds& s = sounds();
    Bus bus(1.0);
    bus.add(s.music, MusicManager::MAX_VOLUME, s.musicPeak(), true);
    for (const auto* effect : {&s.boost, &s.eat, &s.click}) bus.add(*effect, SoundManager::MAX_VOLUME);
    EXPECT_LT(bus.peak(), Limiter::Settings{}.threshold);
}

// Four pops of food eaten in the same pass start on the same sample, with a boost and a click.
TEST(Mix, TheNoisiestMomentStaysBelowFullScaleAndTheMusicRecovers) {
    const Sounds& s = sounds();
    Bus bus(2.0);
    bus.add(s.music, MusicManager::MAX_VOLUME, s.musicPeak(), true);
    bus.add(s.boost, SoundManager::MAX_VOLUME);
    for (int i = 0; i < 4; ++i) bus.add(s.eat, SoundManager::MAX_VOLUME);
    bus.add(s.click, SoundManager::MAX_VOLUME);
    ASSERT_GT(bus.peak(), kFullScale) << "the moment must be one that clips without the limiter";

    Bus music(2.0);
    music.add(s.music, MusicManager::MAX_VOLUME, s.musicPeak(), true);
    bus.limit();
    EXPECT_LE(bus.peak(), Limiter::Settings{}.ceiling);
    // A second after the effects ended the music plays at its own level again: no pumping.
    const size_t after = s.boost.size() + kRate;
    double drift = 0;
    for (size_t i = after * kOutputs; i < bus.samples.size(); ++i)
        drift = std::max(drift, std::abs(double(bus.samples[i]) - music.samples[i]));
    EXPECT_LT(drift, 1e-3);
}

// As many effects as the device has channels left beside the music, all on the loudest moment
// of the music: on the same sample, or one after another as a long run of food is eaten while
// boosting and the buttons are pressed. However they pile up, the sum leaves the device below
// full scale, and the effects are still heard over the music.
TEST(Mix, EveryFreeChannelSoundingAtOnceOverTheMusicNeverClips) {
    const Sounds& s = sounds();
    constexpr int kChannels = 16; // the device's, one of them the music's
    struct Start {
        const std::vector<double>* sound;
        double at; // seconds
    };
    std::vector<Start> together, aRun;
    for (int c = 1; c < kChannels; ++c) together.push_back({c % 3 == 0 ? &s.boost : c % 3 == 1 ? &s.eat : &s.click, 0});
    // Three pellets eaten in each 100 ms pass, a boost every half second, a click now and then.
    for (int pass = 0; pass < 15; ++pass)
        for (int k = 0; k < 3; ++k) aRun.push_back({&s.eat, 0.1 * pass});
    for (double at : {0.0, 0.5, 1.0}) aRun.push_back({&s.boost, at});
    for (double at : {0.25, 0.75}) aRun.push_back({&s.click, at});
    const struct {
        const char* name;
        const std::vector<Start>* starts;
    } moments[] = {{"all on one sample", &together}, {"a run of eating", &aRun}};
    for (const auto& m : moments) {
        SCOPED_TRACE(m.name);
        Bus bus(2.0), music(2.0);
        music.add(s.music, MusicManager::MAX_VOLUME, s.musicPeak(), true);
        bus.samples = music.samples;
        for (const Start& start : *m.starts) {
            Bus one(2.0);
            one.add(*start.sound, SoundManager::MAX_VOLUME);
            const size_t shift = static_cast<size_t>(start.at * kRate) * kOutputs;
            for (size_t i = shift; i < bus.samples.size(); ++i) bus.samples[i] += one.samples[i - shift];
        }
        ASSERT_GT(bus.peak(), kFullScale) << "the moment must be one that clips without the limiter";
        bus.limit();
        EXPECT_LT(bus.peak(), kFullScale);
        EXPECT_LE(bus.peak(), Limiter::Settings{}.ceiling);
        // Held down, but not to a whisper: the sum stays well above the music alone.
        EXPECT_GT(dB(bus.rms()), dB(music.rms()) + 3);
    }
}

// Alone, each sound keeps a level that is plainly heard, and the limiter leaves it as it is.
TEST(Mix, ASingleSoundKeepsItsLoudnessAndPassesTheLimiterUnchanged) {
    const Sounds& s = sounds();
    const struct {
        const char* name;
        const std::vector<double>* sound;
        double volume;
        double minPeakDb, minLoudnessDb;
    } table[] = {
        {"Click", &s.click, SoundManager::MAX_VOLUME, -12, -28},
        {"Boost", &s.boost, SoundManager::MAX_VOLUME, -12, -28},
        {"Eat", &s.eat, SoundManager::MAX_VOLUME, -12, -28},
        {"MenuS", &s.music, MusicManager::MAX_VOLUME, -18, -30},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        Bus bus(std::min(static_cast<double>(row.sound->size()) / kRate, 5.0));
        bus.add(*row.sound, row.volume);
        EXPECT_GT(dB(bus.peak()), row.minPeakDb);
        EXPECT_GT(dB(bus.rms()), row.minLoudnessDb);
        Bus limited = bus;
        limited.limit();
        for (size_t i = 0; i < bus.samples.size(); ++i) ASSERT_NEAR(limited.samples[i], bus.samples[i], 1e-6) << i;
    }
}

// Whatever comes in, nothing reaches the ceiling, from the first sample on.
TEST(Mix, ASuddenFullScaleBurstIsHeldBelowTheCeiling) {
    std::vector<float> samples(2 * kRate * kOutputs);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = (i / kOutputs) % 2 ? 4.0f : -4.0f;
    Limiter limiter(kRate, kOutputs);
    limiter.process(samples.data(), samples.size() / kOutputs);
    for (float v : samples) ASSERT_LE(std::abs(v), Limiter::Settings{}.ceiling);
    EXPECT_LT(limiter.gain(), 0.5);
}

} // namespace
} // namespace kv
