#include "sound/Dsp.h"
#include "sound/Effects.h"
#include "sound/Synth.h"

#include "platform/core/Random.h"

#include <cmath>
#include <vector>

namespace kv {
namespace {

using dsp::ease;
using dsp::kTau;
using effect::kRate;

std::vector<float> blank(double seconds) { return std::vector<float>(dsp::samplesFor(seconds, kRate)); }
double at(size_t i) { return static_cast<double>(i) / kRate; }
double white(Random& random) { return 2 * random.next() - 1; }

} // namespace

// A small key pressed: a breath of bright noise for the edge, a few inharmonic partials that
// settle a little in pitch and die at different speeds, and a low knock under them for weight.
Pcm makeClick() {
    std::vector<float> out = blank(effect::kClick);
    Random noise(0xc11c);
    dsp::Filter edge;
    edge.tune(3800, 1.2, kRate);
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = at(i);
        double hz = 1350 * (1 + 0.12 * std::exp(-t / 0.004));
        phase += hz / kRate;
        double body = std::exp(-t / 0.010) * std::sin(kTau * phase) +
                      0.45 * std::exp(-t / 0.004) * std::sin(kTau * 2.71 * phase) +
                      0.2 * std::exp(-t / 0.002) * std::sin(kTau * 4.8 * phase);
        double knock = 0.5 * std::exp(-t / 0.014) * std::sin(kTau * 480 * t);
        double tick = 0.8 * std::exp(-t / 0.0006) * edge.step(white(noise)).band;
        out[i] = static_cast<float>(body + knock + tick);
    }
    dsp::shapeEdges(out, kRate, 0.0005, 0.012);
    return dsp::toPcm(out, kRate, 0.35);
}

// A rush of air and an engine spinning up: noise through a resonant band that climbs from 250 Hz
// to 3.5 kHz with a flutter that quickens, over two slightly detuned buzzing tones that rise an
// octave and a half and open up as they climb. Heard at once, swelling, then let go.
Pcm makeBoost() {
    std::vector<float> out = blank(effect::kBoost);
    const double n = static_cast<double>(out.size());
    Random noise(0x5eed);
    dsp::Filter air, tone;
    double phases[2] = {0, 0.37}, flutter = 0, hz = 0, swell = 0;
    const double detune[2] = {std::pow(2.0, -7 / 1200.0), std::pow(2.0, 7 / 1200.0)};
    for (size_t i = 0; i < out.size(); ++i) {
        double x = static_cast<double>(i) / n;
        // Everything that sweeps does so slowly: it is set every 32 samples, not every one.
        if (i % 32 == 0) {
            air.tune(250 * std::pow(14.0, std::min(1.0, x / 0.8)), 2.5, kRate);
            tone.tune(500 + 2500 * ease(x / 0.7), 0.9, kRate);
            hz = 110 * std::pow(2.0, 1.5 * ease(x / 0.75));
            swell = (0.4 + 0.6 * ease(x / 0.5)) * (1.0 - ease((x - 0.62) / 0.38));
        }
        flutter += (14 + 12 * x) / kRate;
        double whoosh = air.step(white(noise)).band * (1 + 0.3 * dsp::sinTurns(flutter));

        double buzz = 0;
        for (int v = 0; v < 2; ++v) {
            phases[v] += hz * detune[v] / kRate;
            // A sawtooth of eight partials: bright, but nothing near the Nyquist limit. Each
            // partial from the two below it: sin((h + 1) a) = 2 cos a sin(h a) - sin((h - 1) a).
            const double twoCos = 2 * dsp::sinTurns(phases[v] + 0.25);
            double below = 0, at = dsp::sinTurns(phases[v]);
            for (int h = 1; h <= 8; ++h) {
                buzz += at / h;
                double above = twoCos * at - below;
                below = at;
                at = above;
            }
        }
        double engine = tone.step(buzz).low;
        out[i] = static_cast<float>(swell * (whoosh + 0.12 * engine));
    }
    dsp::shapeEdges(out, kRate, 0.006, 0.02);
    return dsp::toPcm(out, kRate, 0.6);
}

// A bubble popping: a round tone whose pitch jumps up as it dies away, a soft tick of air at its
// start, and a little bell above it that chimes in just after, for the reward.
Pcm makeEat() {
    std::vector<float> out = blank(effect::kEat);
    Random noise(0xea7);
    dsp::Filter mouth;
    mouth.tune(2500, 1.5, kRate);
    double phase = 0;
    constexpr double kChime = 0.028, kChimeHz = 1320;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = at(i);
        double hz = 330 + 620 * (1 - std::exp(-t / 0.012));
        phase += hz / kRate;
        double pop = ease(t / 0.002) * std::exp(-t / 0.03) *
                     (std::sin(kTau * phase) + 0.3 * std::sin(kTau * 2 * phase) + 0.1 * std::sin(kTau * 3 * phase));
        double tick = 0.3 * std::exp(-t / 0.0008) * mouth.step(white(noise)).band;
        double chime = 0;
        if (t >= kChime) {
            double c = t - kChime;
            // Two-operator frequency modulation whose brightness fades with the note.
            double bend = 1.2 * std::exp(-c / 0.02) * std::sin(kTau * 2 * kChimeHz * c);
            chime = 0.35 * ease(c / 0.001) * std::exp(-c / 0.035) * std::sin(kTau * kChimeHz * c + bend);
        }
        out[i] = static_cast<float>(pop + tick + chime);
    }
    dsp::shapeEdges(out, kRate, 0.0005, 0.02);
    return dsp::toPcm(out, kRate, 0.45);
}

} // namespace kv
