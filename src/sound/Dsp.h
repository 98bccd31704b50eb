#pragma once

#include "platform/audio/Pcm.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace kv::dsp {

constexpr double kTau = 2 * std::numbers::pi;

int samplesFor(double seconds, int rate);
double lengthMs(double seconds, int rate);

// 0 -> 1 along half a cosine: starts and ends without a corner.
double ease(double x);

double midiHz(double note);

// One turn of a sine, for sinTurns.
constexpr int kSineTableSize = 4096;
const std::array<float, kSineTableSize + 1>& sineTable();

// sin(2 pi turns) from a table: close enough for sound, and many times cheaper than std::sin
// where a note's phase is bent (vibrato, frequency modulation) and a rotation cannot follow it.
// Inline, as it runs for every sample of such a note.
inline float sinTurns(double turns) {
    static const std::array<float, kSineTableSize + 1>& table = sineTable();
    double x = (turns - std::floor(turns)) * kSineTableSize;
    int i = std::min(static_cast<int>(x), kSineTableSize - 1);
    float f = static_cast<float>(x - i);
    return table[i] + f * (table[i + 1] - table[i]);
}

// A sine at a fixed frequency by rotation: far cheaper than sin() per sample, and drift-free over
// a few seconds.
class Sine {
public:
    Sine(double hz, int rate, double phase = 0)
        : re_(std::cos(phase)), im_(std::sin(phase)), cw_(std::cos(kTau * hz / rate)), sw_(std::sin(kTau * hz / rate)) {}
    double next() {
        double out = im_;
        double re = re_ * cw_ - im_ * sw_;
        im_ = re_ * sw_ + im_ * cw_;
        re_ = re;
        return out;
    }

private:
    double re_, im_, cw_, sw_;
};

// A state-variable filter (trapezoidal form): stable at every cutoff up to the Nyquist limit, so
// it can sweep freely. One step gives the low, band and high outputs together.
class Filter {
public:
    struct Out {
        double low, band, high;
    };
    // `q` above about 0.7 makes a resonant peak at the cutoff.
    void tune(double hz, double q, int rate);
    Out step(double in);

private:
    double k_ = 1.4, a1_ = 1, a2_ = 0, a3_ = 0;
    double s1_ = 0, s2_ = 0;
};

// Half-cosine edges over the first `attack` and the last `release` seconds of `note`, so that
// nothing starts or stops with a click.
void shapeEdges(std::vector<float>& note, int rate, double attack, double release);

// Scales to the wanted peak and rounds to 16 bits; the peak stays below full scale, so nothing clips.
Pcm toPcm(const std::vector<float>& buffer, int rate, double peak);

} // namespace kv::dsp
