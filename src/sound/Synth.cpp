#include "sound/Synth.h"

#include "platform/core/Random.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <vector>

namespace kv {
namespace {

constexpr int kEffectRate = 44100;
// The music holds nothing above 4 kHz, so half the rate loses nothing and halves the work.
constexpr int kMusicRate = 22050;
constexpr double kTau = 2 * std::numbers::pi;

int samplesFor(double seconds, int rate) { return static_cast<int>(std::lround(seconds * rate)); }
double lengthMs(double seconds, int rate) { return Pcm::durationMs(samplesFor(seconds, rate), rate); }

constexpr double kClickLength = 0.045, kBoostLength = 0.5, kEatLength = 0.09; // seconds

// 0 -> 1 along half a cosine: starts and ends without a corner.
double ease(double x) {
    x = std::clamp(x, 0.0, 1.0);
    return 0.5 - 0.5 * std::cos(std::numbers::pi * x);
}

double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12); }

// A sine by rotation: far cheaper than sin() per sample, and drift-free over a few seconds.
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

// Scales to the wanted peak and rounds to 16 bits; the peak stays below full scale, so nothing clips.
Pcm toPcm(const std::vector<double>& buffer, int rate, double peak) {
    double top = 0;
    for (double v : buffer) top = std::max(top, std::abs(v));
    double scale = top > 0 ? peak / top : 0;
    Pcm pcm;
    pcm.rate = rate;
    pcm.samples.reserve(buffer.size());
    for (double v : buffer)
        pcm.samples.push_back(static_cast<int16_t>(std::clamp(std::lround(v * scale * 32767), -32767L, 32767L)));
    return pcm;
}

// --- the music track -------------------------------------------------------------------------
//
// Eight bars of 3 s (80 beats a minute). Every note is added into the track modulo its length,
// so a note still ringing at the end carries on from the first sample: the track is a circle
// with no seam, whatever its frequencies.

constexpr double kBeat = 0.75;
constexpr double kBar = 4 * kBeat;
constexpr int kBars = 8;
constexpr double kMusicLength = kBars * kBar;

struct Partial {
    double ratio;
    double gain;
};

// A note's loudness over time: a half-cosine rise, an exponential decay (none when 0), and a
// half-cosine fall over its last `release` seconds.
struct Shape {
    double attack;
    double decay;
    double release;
};

std::vector<double> renderNote(double length, double hz, const std::vector<Partial>& partials, const Shape& shape) {
    const int count = samplesFor(length, kMusicRate);
    const int rise = samplesFor(shape.attack, kMusicRate), fall = samplesFor(shape.release, kMusicRate);
    std::vector<Sine> sines;
    for (const Partial& p : partials) sines.emplace_back(hz * p.ratio, kMusicRate);
    // The edges run on oscillators too: cos(pi t / d) is a sine of 1 / 2d Hz a quarter turn on.
    Sine riseEdge(1 / (2 * shape.attack), kMusicRate, std::numbers::pi / 2);
    Sine fallEdge(1 / (2 * shape.release), kMusicRate, std::numbers::pi / 2);
    const double step = shape.decay > 0 ? std::exp(-1.0 / (shape.decay * kMusicRate)) : 1.0;
    double level = 1;
    std::vector<double> note(count);
    for (int i = 0; i < count; ++i) {
        double v = 0;
        for (size_t k = 0; k < sines.size(); ++k) v += partials[k].gain * sines[k].next();
        double envelope = level;
        if (i < rise) envelope *= 0.5 - 0.5 * riseEdge.next();
        if (i >= count - fall) envelope *= 0.5 + 0.5 * fallEdge.next();
        note[i] = envelope * v;
        level *= step;
    }
    return note;
}

void addAt(std::vector<double>& track, double start, const std::vector<double>& note, double gain) {
    const size_t n = track.size();
    size_t at = static_cast<size_t>(samplesFor(start, kMusicRate)) % n;
    for (double v : note) {
        track[at] += gain * v;
        if (++at == n) at = 0;
    }
}

// One instrument: notes of the same pitch sound alike, so each pitch is rendered only once.
class Voice {
public:
    Voice(double length, std::vector<Partial> partials, Shape shape)
        : length_(length), partials_(std::move(partials)), shape_(shape) {}

    void play(std::vector<double>& track, double start, double midi, double gain) {
        std::vector<double>& note = notes_[midi];
        if (note.empty()) note = renderNote(length_, midiHz(midi), partials_, shape_);
        addAt(track, start, note, gain);
    }

private:
    double length_;
    std::vector<Partial> partials_;
    Shape shape_;
    std::map<double, std::vector<double>> notes_;
};

// Soft chords: each note is two slightly detuned voices (a slow beat, like a chorus), fading in
// over a second and ringing into the next bar.
void addPad(std::vector<double>& track) {
    static const int chords[kBars][4] = {
        {48, 55, 59, 64}, {45, 52, 55, 60}, {41, 48, 52, 57}, {43, 50, 55, 59},
        {48, 55, 59, 64}, {40, 47, 50, 55}, {41, 48, 52, 57}, {43, 50, 55, 59},
    };
    const double detune = 0.017; // semitones, about 0.1 %
    Voice pad(kBar + 1.5, {{1, 1}, {2, 0.3}, {3, 0.1}}, {1.0, 0, 1.5});
    for (int bar = 0; bar < kBars; ++bar)
        for (int note : chords[bar]) {
            pad.play(track, bar * kBar, note - detune, 0.09);
            pad.play(track, bar * kBar, note + detune, 0.09);
        }
}

// A round low note at the start of every bar.
void addBass(std::vector<double>& track) {
    static const int roots[kBars] = {36, 33, 29, 31, 36, 28, 29, 31};
    Voice bass(kBar + 0.2, {{1, 1}, {2, 0.2}}, {0.03, 2.0, 0.5});
    for (int bar = 0; bar < kBars; ++bar) bass.play(track, bar * kBar, roots[bar], 0.35);
}

// A sparse bell tune on the pentatonic scale, each note echoed twice, more quietly.
void addBells(std::vector<double>& track) {
    struct Note {
        int bar;
        double beat;
        int midi;
    };
    static const Note tune[] = {
        {0, 0, 79}, {0, 1, 76}, {0, 2, 72}, {0, 3, 74}, {1, 0, 76}, {1, 2, 72}, {1, 3, 69},
        {2, 0, 72}, {2, 1, 74}, {2, 2, 76}, {2, 3, 81}, {3, 0, 79}, {3, 2, 74},
        {4, 0, 84}, {4, 1, 79}, {4, 2, 76}, {4, 3, 79}, {5, 0, 79}, {5, 2, 76}, {5, 3, 74},
        {6, 0, 81}, {6, 1, 79}, {6, 2, 76}, {6, 3, 72}, {7, 0, 74}, {7, 2, 71},
    };
    static const double echoes[][2] = {{0, 1}, {1.5 * kBeat, 0.35}, {3 * kBeat, 0.12}};
    Voice bell(2.5, {{1, 1}, {2, 0.2}, {3.01, 0.06}}, {0.008, 0.8, 0.3});
    for (const Note& note : tune)
        for (const auto& echo : echoes)
            bell.play(track, note.bar * kBar + note.beat * kBeat + echo[0], note.midi, 0.11 * echo[1]);
}

} // namespace

Pcm makeClick() {
    const int n = samplesFor(kClickLength, kEffectRate);
    std::vector<double> out(n);
    Sine body(900, kEffectRate), tip(2100, kEffectRate, 0.5);
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kEffectRate;
        double attack = ease(t / 0.0008);
        double tail = 1.0 - ease((t - 0.035) / 0.010);
        out[i] = attack * tail * (std::exp(-t / 0.009) * body.next() + 0.35 * std::exp(-t / 0.004) * tip.next());
    }
    return toPcm(out, kEffectRate, 0.35);
}

// Band-passed noise whose band climbs from 300 Hz to 3 kHz while it swells, over a faint rising tone.
Pcm makeBoost() {
    const int n = samplesFor(kBoostLength, kEffectRate);
    std::vector<double> out(n);
    Random noise(0x5eed);
    double low = 0, band = 0, phase = 0;
    const double damping = 0.6;
    for (int i = 0; i < n; ++i) {
        double x = static_cast<double>(i) / n;
        double centre = 300 * std::pow(10.0, std::min(1.0, x / 0.85));
        double f = 2 * std::sin(std::numbers::pi * centre / kEffectRate);
        double in = 2 * noise.next() - 1;
        low += f * band;
        double high = in - low - damping * band;
        band += f * high;
        phase += kTau * (160 + 420 * x) / kEffectRate;
        // Heard at once when the boost begins, then swelling as the band climbs.
        double swell = ease(i / (0.004 * kEffectRate)) * (0.25 + 0.75 * ease(x / 0.7)) * (1.0 - ease((x - 0.7) / 0.3));
        out[i] = swell * (band + 0.12 * std::sin(phase));
    }
    return toPcm(out, kEffectRate, 0.6);
}

// A short tone whose pitch jumps up as it dies away, the way a bubble pops.
Pcm makeEat() {
    const int n = samplesFor(kEatLength, kEffectRate);
    std::vector<double> out(n);
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kEffectRate;
        double hz = 380 + 700 * (1 - std::exp(-t / 0.015));
        phase += kTau * hz / kEffectRate;
        double envelope = ease(t / 0.0015) * std::exp(-t / 0.025) * (1.0 - ease((t - (kEatLength - 0.012)) / 0.012));
        out[i] = envelope * (std::sin(phase) + 0.25 * std::sin(2 * phase));
    }
    return toPcm(out, kEffectRate, 0.45);
}

Pcm makeMenuS() {
    std::vector<double> track(samplesFor(kMusicLength, kMusicRate));
    addPad(track);
    addBass(track);
    addBells(track);
    return toPcm(track, kMusicRate, 0.45);
}

const std::array<SoundSource, 4>& soundSources() {
    static const std::array<SoundSource, 4> sources = {{
        {"Click", makeClick, lengthMs(kClickLength, kEffectRate)},
        {"Boost", makeBoost, lengthMs(kBoostLength, kEffectRate)},
        {"Eat", makeEat, lengthMs(kEatLength, kEffectRate)},
        {"MenuS", makeMenuS, lengthMs(kMusicLength, kMusicRate)},
    }};
    return sources;
}

} // namespace kv
