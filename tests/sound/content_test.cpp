#include "sound/RenderSounds.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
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

struct Expect {
    const char* name;
    double minSeconds, maxSeconds;
};

TEST(SoundContentTest, EachSoundIsAudibleUnclippedAndOfItsLength) {
    test::TempDir dir;
    auto written = renderSounds(dir.path());
    ASSERT_EQ(written.size(), 4u);
    const Expect table[] = {
        {"Click", 0.01, 0.1}, {"Boost", 0.2, 1.0}, {"Eat", 0.03, 0.3}, {"MenuS", 20, 120},
    };
    for (const Expect& e : table) {
        SCOPED_TRACE(e.name);
        Wave w = readWav(test::readFile(dir.path() / (std::string(e.name) + ".wav")));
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

TEST(SoundContentTest, MusicHasNoGapsAndLoopsWithoutAJump) {
    test::TempDir dir;
    renderSounds(dir.path());
    Wave w = readWav(test::readFile(dir.path() / "MenuS.wav"));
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
