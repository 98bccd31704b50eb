#include "sound/RenderSounds.h"
#include "sound/Score.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

namespace kv {
namespace {

struct Wave {
    int rate = 0;
    std::vector<double> samples; // -1..1
};

uint32_t le(const std::string& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

// Reads back what the renderer wrote: 16-bit mono PCM, as any audio tool would see it.
Wave readWav(const std::string& bytes) {
    Wave w;
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") || bytes.compare(8, 4, "WAVE")) return w;
    if (le(bytes, 20, 2) != 1 || le(bytes, 22, 2) != 1 || le(bytes, 34, 2) != 16) return w;
    w.rate = static_cast<int>(le(bytes, 24, 4));
    size_t n = std::min<size_t>(le(bytes, 40, 4), bytes.size() - 44) / 2;
    for (size_t i = 0; i < n; ++i) w.samples.push_back(static_cast<int16_t>(le(bytes, 44 + 2 * i, 2)) / 32768.0);
    return w;
}

double dB(double v) { return 20 * std::log10(std::max(v, 1e-12)); }

double rms(const std::vector<double>& s, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += s[i] * s[i];
    return std::sqrt(sum / std::max<size_t>(1, to - from));
}

// Every sound made once for the tests below, read back from its file, by name.
const std::map<std::string, Wave>& rendered() {
    static const std::map<std::string, Wave> waves = [] {
        test::TempDir dir;
        std::map<std::string, Wave> all;
        for (const auto& path : renderSounds(dir.path())) all[path.stem().string()] = readWav(test::readFile(path));
        return all;
    }();
    return waves;
}
const Wave& rendered(const std::string& name) { return rendered().at(name); }

struct Expect {
    const char* name;
    double minSeconds, maxSeconds;
};

TEST(SoundContentTest, EachSoundIsAudibleUnclippedAndOfItsLength) {
    ASSERT_EQ(rendered().size(), 4u);
    const Expect table[] = {
        {"Click", 0.01, 0.1}, {"Boost", 0.2, 1.0}, {"Eat", 0.03, 0.3}, {"MenuS", 60, 120},
    };
    for (const Expect& e : table) {
        SCOPED_TRACE(e.name);
        const Wave& w = rendered(e.name);
        ASSERT_GT(w.rate, 8000);
        double seconds = static_cast<double>(w.samples.size()) / w.rate;
        EXPECT_GE(seconds, e.minSeconds);
        EXPECT_LE(seconds, e.maxSeconds);
        double peak = 0;
        for (double v : w.samples) peak = std::max(peak, std::abs(v));
        EXPECT_LT(dB(peak), -1.0) << "too close to clipping";
        EXPECT_GT(dB(rms(w.samples, 0, w.samples.size())), -30.0) << "too quiet";
        // Sound starts at once: no lead-in of silence before the effect is heard.
        size_t firstLoud = std::find_if(w.samples.begin(), w.samples.end(), [](double v) { return std::abs(v) > 0.01; }) -
                           w.samples.begin();
        EXPECT_LT(static_cast<double>(firstLoud) / w.rate, 0.03);
    }
}

// The music played on in a loop, from `from` for `count` samples.
std::vector<double> looped(const std::vector<double>& s, size_t from, size_t count) {
    std::vector<double> out(count);
    for (size_t i = 0; i < count; ++i) out[i] = s[(from + i) % s.size()];
    return out;
}

TEST(SoundContentTest, NoTwoEightBarStretchesOfTheFirstMinuteSoundTheSame) {
    const Wave& w = rendered("MenuS");
    ASSERT_GT(w.samples.size(), 1000u);
    const size_t bar = static_cast<size_t>(std::lround(score::kBar * w.rate));
    const size_t span = 8 * bar;
    // Every stretch of eight bars that starts on a bar and ends within the minute, as played in a
    // loop; a track shorter than that comes round again inside the minute and repeats itself.
    std::vector<std::vector<double>> stretches;
    for (size_t at = 0; at + span <= static_cast<size_t>(60 * w.rate); at += bar) stretches.push_back(looped(w.samples, at, span));
    ASSERT_GE(stretches.size(), 10u);
    for (size_t i = 0; i < stretches.size(); ++i)
        for (size_t j = i + 1; j < stretches.size(); ++j) {
            std::vector<double> d(span);
            for (size_t k = 0; k < span; ++k) d[k] = stretches[i][k] - stretches[j][k];
            double apart = rms(d, 0, span) / std::sqrt(rms(stretches[i], 0, span) * rms(stretches[j], 0, span));
            // 0 for a repeat, about 1.4 for two unrelated stretches of the same loudness.
            EXPECT_GT(apart, 0.5) << "bars " << i << " and " << j << " on sound alike";
        }
}

// The spectrum's power from 20 Hz to 10 kHz in bands of `step` Hz, through a Hann window.
std::vector<double> spectrum(const std::vector<double>& s, size_t from, size_t to, int rate, double step) {
    std::vector<double> x(s.begin() + static_cast<std::ptrdiff_t>(from), s.begin() + static_cast<std::ptrdiff_t>(to));
    for (size_t k = 0; k < x.size(); ++k) x[k] *= 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(k) / x.size());
    std::vector<double> bands;
    for (double hz = 20; hz < 10000; hz += step) {
        // e^(-i w k) by rotation, one turn step a sample.
        const double w = 2 * std::numbers::pi * hz / rate, c = std::cos(w), sn = std::sin(w);
        double re = 0, im = 0, ur = 1, ui = 0;
        for (double v : x) {
            re += v * ur;
            im += v * ui;
            double r = ur * c + ui * sn;
            ui = ui * c - ur * sn;
            ur = r;
        }
        bands.push_back(re * re + im * im);
    }
    return bands;
}

// The power-weighted mean frequency: where the sound's brightness sits.
double centroid(const std::vector<double>& bands, double step) {
    double sum = 0, weighted = 0;
    for (size_t b = 0; b < bands.size(); ++b) {
        sum += bands[b];
        weighted += bands[b] * (20 + step * b);
    }
    return weighted / std::max(sum, 1e-30);
}

// Heard as sounds rather than test tones: each strikes (its loudest moment comes early, except
// for the boost, which swells), dies away to near silence, spreads over more than one pitch,
// and changes its colour as it sounds.
TEST(SoundContentTest, EachEffectStrikesDiesAwayAndIsMoreThanOneSteadyTone) {
    const struct {
        const char* name;
        double maxAttackMs;
    } table[] = {{"Click", 5}, {"Eat", 10}, {"Boost", 500}};
    constexpr double kStep = 20; // Hz
    for (const auto& e : table) {
        SCOPED_TRACE(e.name);
        const Wave& w = rendered(e.name);
        const size_t window = static_cast<size_t>(w.rate / 200), n = w.samples.size(); // 5 ms
        ASSERT_GT(n, 4 * window);
        std::vector<double> level;
        for (size_t at = 0; at + window <= n; at += window) level.push_back(rms(w.samples, at, at + window));
        const size_t loudest = static_cast<size_t>(std::max_element(level.begin(), level.end()) - level.begin());
        size_t struck = 0;
        while (dB(level[struck]) < dB(level[loudest]) - 6) ++struck;
        EXPECT_LE(1000.0 * static_cast<double>(struck * window) / w.rate, e.maxAttackMs) << "slow to be heard";
        EXPECT_LT(dB(level.back()), dB(level[loudest]) - 30) << "does not die away";

        std::vector<double> whole = spectrum(w.samples, 0, n, w.rate, kStep);
        double total = 0, top = 0;
        for (size_t b = 0; b < whole.size(); ++b) {
            total += whole[b];
            // The strongest 100 Hz: a steady sine puts nearly everything there.
            double near = 0;
            for (size_t k = b; k < std::min(whole.size(), b + 5); ++k) near += whole[k];
            top = std::max(top, near);
        }
        EXPECT_LT(top / total, 0.6) << "one tone";
        double early = centroid(spectrum(w.samples, 0, n / 4, w.rate, kStep), kStep);
        double late = centroid(spectrum(w.samples, n / 4, n, w.rate, kStep), kStep);
        EXPECT_GT(std::abs(std::log(late / early)), std::log(1.15)) << early << " Hz, then " << late << " Hz";
    }
}

TEST(SoundContentTest, MusicHasNoGapsAndLoopsWithoutAJump) {
    const Wave& w = rendered("MenuS");
    ASSERT_GT(w.samples.size(), 1000u);
    const std::vector<double>& s = w.samples;

    // Every half second carries sound.
    size_t window = static_cast<size_t>(w.rate / 2);
    for (size_t at = 0; at + window <= s.size(); at += window)
        EXPECT_GT(dB(rms(s, at, at + window)), -40.0) << "quiet stretch at " << at / double(w.rate) << " s";

    // From the last sample to the first the wave moves no more than it usually does between
    // two neighbours, and it keeps its direction: no click at the seam.
    double steps = 0;
    for (size_t i = 1; i < s.size(); ++i) steps += (s[i] - s[i - 1]) * (s[i] - s[i - 1]);
    double typical = std::sqrt(steps / (s.size() - 1));
    double seam = s.front() - s.back();
    EXPECT_LE(std::abs(seam), 3 * typical);
    double before = s[s.size() - 1] - s[s.size() - 2], after = s[1] - s[0];
    EXPECT_LE(std::abs(seam - before), 3 * typical);
    EXPECT_LE(std::abs(after - seam), 3 * typical);
    // The track is not silent at the seam either, where a fade would hide a cut.
    EXPECT_GT(dB(rms(s, s.size() - window, s.size())), -40.0);
    EXPECT_GT(dB(rms(s, 0, window)), -40.0);
}

} // namespace
} // namespace kv
