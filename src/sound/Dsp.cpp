/*
 * Signal helpers for building sounds in float buffers: times become sample counts, notes become
 * frequencies, and a finished buffer is shaped at its edges and then scaled to 16-bit samples.
 * Only the filter carries state from one sample to the next.
 */
#include "sound/Dsp.h"

namespace kv::dsp {

int samplesFor(double seconds, int rate) { return static_cast<int>(std::lround(seconds * rate)); }

// Goes through the rounded sample count, so it gives the length of the buffer actually made, not
// exactly `seconds`.
double lengthMs(double seconds, int rate) { return Pcm::durationMs(samplesFor(seconds, rate), rate); }

double ease(double x) {
    x = std::clamp(x, 0.0, 1.0);
    return 0.5 - 0.5 * std::cos(std::numbers::pi * x);
}

double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12); }

const std::array<float, kSineTableSize + 1>& sineTable() {
    // The extra last entry lets sinTurns read table[i + 1] when i is 4095.
    static const std::array<float, kSineTableSize + 1> table = [] {
        std::array<float, kSineTableSize + 1> t{};
        for (int i = 0; i <= kSineTableSize; ++i) t[i] = static_cast<float>(std::sin(kTau * i / kSineTableSize));
        return t;
    }();
    return table;
}

void Filter::tune(double hz, double q, int rate) {
    // The tangent runs off to infinity at rate / 2, hence the cap at 0.49. The running state is
    // left alone, so a sweep can retune mid-note.
    double g = std::tan(std::numbers::pi * std::clamp(hz, 10.0, 0.49 * rate) / rate);
    k_ = 1 / std::max(q, 0.1);
    a1_ = 1 / (1 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

Filter::Out Filter::step(double in) {
    double v3 = in - s2_;
    double v1 = a1_ * s1_ + a2_ * v3;
    double v2 = s2_ + a2_ * s1_ + a3_ * v3;
    // Both states advance only after v1 and v2 have been worked out from the old ones.
    s1_ = 2 * v1 - s1_;
    s2_ = 2 * v2 - s2_;
    return {v2, v1, in - k_ * v1 - v2};
}

void shapeEdges(std::vector<float>& note, int rate, double attack, double release) {
    const int n = static_cast<int>(note.size());
    // Edges longer than the note are cut to it; where the two overlap, their gains multiply.
    const int rise = std::min(n, samplesFor(attack, rate)), fall = std::min(n, samplesFor(release, rate));
    // cos(pi t / d) is a sine of 1 / 2d Hz a quarter turn on.
    if (rise > 0) {
        Sine edge(rate / (2.0 * rise), rate, std::numbers::pi / 2);
        for (int i = 0; i < rise; ++i) note[i] *= static_cast<float>(0.5 - 0.5 * edge.next());
    }
    if (fall > 0) {
        Sine edge(rate / (2.0 * fall), rate, std::numbers::pi / 2);
        for (int i = n - fall; i < n; ++i) note[i] *= static_cast<float>(0.5 + 0.5 * edge.next());
    }
}

Pcm toPcm(const std::vector<float>& buffer, int rate, double peak) {
    double top = 0;
    for (float v : buffer) top = std::max(top, static_cast<double>(std::abs(v)));
    // Silence stays silent instead of dividing by zero. With peak 0.45 the loudest sample becomes
    // 14745.
    double scale = top > 0 ? peak / top : 0;
    Pcm pcm;
    pcm.rate = rate;
    pcm.samples.reserve(buffer.size());
    for (float v : buffer)
        pcm.samples.push_back(static_cast<int16_t>(std::clamp(std::lround(v * scale * 32767), -32767L, 32767L)));
    return pcm;
}

} // namespace kv::dsp
