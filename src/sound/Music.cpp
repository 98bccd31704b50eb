#include "sound/Dsp.h"
#include "sound/Music.h"
#include "sound/Reverb.h"
#include "sound/Score.h"
#include "sound/Synth.h"

#include "platform/core/Random.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace kv {
namespace {

using dsp::kTau;
using score::kBeat;
using score::kSectionBars;
constexpr int kRate = music::kRate;

std::vector<float> blank(double seconds) { return std::vector<float>(dsp::samplesFor(seconds, kRate)); }

// --- instruments -------------------------------------------------------------------------------
//
// Each makes one note, `hz` held for `seconds` as written; a note may ring on past that, and a
// struck one (bell, pluck, drum) rings its own length whatever is written.

struct Partial {
    double ratio;
    double gain;
    double decay; // seconds to fall to 1/e; 0 holds
};

// Sines at fixed ratios, each dying at its own speed; with `cents`, the first partial is two
// sines that far either side of its pitch, whose slow beating makes a chorus.
std::vector<float> additive(double hz, double seconds, std::initializer_list<Partial> partials, double cents = 0) {
    struct Osc {
        dsp::Sine sine;
        double gain, step, level;
    };
    std::vector<Osc> oscs;
    for (const Partial& p : partials) {
        const int copies = cents > 0 && &p == partials.begin() ? 2 : 1;
        for (int c = 0; c < copies; ++c) {
            double f = hz * p.ratio * (copies == 1 ? 1 : std::pow(2.0, (c ? cents : -cents) / 1200));
            if (f > 0.45 * kRate) continue;
            double step = p.decay > 0 ? std::exp(-1.0 / (p.decay * kRate)) : 1.0;
            oscs.push_back({dsp::Sine(f, kRate, c * 1.3), p.gain / copies, step, 1.0});
        }
    }
    std::vector<float> note = blank(seconds);
    for (float& out : note) {
        double v = 0;
        for (Osc& o : oscs) {
            v += o.gain * o.level * o.sine.next();
            o.level *= o.step;
        }
        out = static_cast<float>(v);
    }
    return note;
}

// Soft held chords: a slow swell and a long release into the next bar.
std::vector<float> pad(double hz, double seconds) {
    auto note = additive(hz, seconds + 1.5, {{1, 1, 7}, {2, 0.35, 5}, {3, 0.12, 4}}, 6);
    dsp::shapeEdges(note, kRate, 0.8, 1.5);
    return note;
}

// A round plucked bass: the upper partials fade first, so each note starts with a little bite.
std::vector<float> bass(double hz, double seconds) {
    auto note = additive(hz, seconds, {{1, 1, 1.6}, {2, 0.5, 0.8}, {3, 0.25, 0.5}, {4, 0.12, 0.4}, {5, 0.06, 0.3}});
    dsp::shapeEdges(note, kRate, 0.005, 0.08);
    return note;
}

// A plucked string: partials weighted by where it is plucked, the higher dying sooner.
std::vector<float> pluck(double hz, double) {
    auto g = [](int n) { return std::sin(n * std::numbers::pi * 0.18) / n; };
    auto note = additive(hz, 0.7,
                         {{1, g(1), 0.45}, {2, g(2), 0.27}, {3, g(3), 0.19}, {4, g(4), 0.15}, {5, g(5), 0.12}, {6, g(6), 0.1}});
    dsp::shapeEdges(note, kRate, 0.002, 0.1);
    return note;
}

// A bell-like electric piano by frequency modulation: bright at the strike, mellowing as it rings.
std::vector<float> bell(double hz, double) {
    std::vector<float> note = blank(2.0);
    const double decay = std::exp(-1.0 / (1.1 * kRate)), brightness = std::exp(-1.0 / (0.25 * kRate));
    double level = 1, index = 2.2, phase = 0;
    for (float& out : note) {
        double mod = (index + 0.3) * dsp::sinTurns(2 * phase) / kTau;
        out = static_cast<float>(level * dsp::sinTurns(phase + mod));
        phase += hz / kRate;
        level *= decay;
        index *= brightness;
    }
    dsp::shapeEdges(note, kRate, 0.003, 0.4);
    return note;
}

// A breathy singing line: a gentle attack, then a vibrato that grows in once the note is held.
std::vector<float> song(double hz, double seconds) {
    std::vector<float> note = blank(seconds + 0.2);
    dsp::Sine vibrato(5.2, kRate);
    double phase = 0;
    for (size_t i = 0; i < note.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double depth = 0.007 * dsp::ease((t - 0.25) / 0.4); // up to 12 cents
        phase += hz * (1 + depth * vibrato.next()) / kRate;
        // The second and third harmonics from the first by the multiple-angle formulas: two
        // table reads a sample instead of four.
        double s = dsp::sinTurns(phase), c = dsp::sinTurns(phase + 0.25);
        note[i] = static_cast<float>(0.8 * s + 0.22 * 2 * s * c + 0.07 * (3 * s - 4 * s * s * s));
    }
    dsp::shapeEdges(note, kRate, 0.08, 0.2);
    return note;
}

// A soft kick: a low thump falling in pitch.
std::vector<float> kick(double, double) {
    std::vector<float> note = blank(0.5);
    double phase = 0;
    for (size_t i = 0; i < note.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        phase += (48 + 70 * std::exp(-t / 0.035)) / kRate;
        note[i] = static_cast<float>(std::exp(-t / 0.22) * std::sin(kTau * phase));
    }
    dsp::shapeEdges(note, kRate, 0.002, 0.1);
    return note;
}

// Noise shaped into a short hit: a shaker (high band) or a soft rim (middle band, with a knock).
std::vector<float> noiseHit(double centre, double q, double decay, double knockHz, uint64_t seed) {
    std::vector<float> note = blank(8 * decay);
    Random noise(seed);
    dsp::Filter band;
    band.tune(centre, q, kRate);
    for (size_t i = 0; i < note.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double hiss = band.step(2 * noise.next() - 1).band;
        double knock = knockHz > 0 ? 0.5 * std::exp(-t / 0.02) * std::sin(kTau * knockHz * t) : 0;
        note[i] = static_cast<float>(std::exp(-t / decay) * hiss + knock);
    }
    dsp::shapeEdges(note, kRate, 0.002, 2 * decay);
    return note;
}
std::vector<float> shaker(double, double) { return noiseHit(7000, 0.8, 0.03, 0, 0x5ace); }
std::vector<float> rim(double, double) { return noiseHit(1800, 1.0, 0.05, 330, 0x7171); }

// --- the track ---------------------------------------------------------------------------------

// The dry sum, and what is sent to the room. Every note is added modulo the track's length, so a
// note still ringing at the end carries on from the first sample: the track is a circle with no
// seam, whatever its frequencies.
struct Track {
    std::vector<float> dry, send;
    explicit Track(size_t n) : dry(n), send(n) {}
};

// Adds `note` from sample `at` on, at `gain` into the dry sum and at `sent` into the send, in
// one pass.
void addWrapped(Track& track, size_t at, const std::vector<float>& note, float gain, float sent) {
    const size_t n = track.dry.size();
    at %= n;
    for (size_t done = 0; done < note.size();) {
        size_t run = std::min(note.size() - done, n - at);
        float* dry = track.dry.data() + at;
        float* send = track.send.data() + at;
        const float* in = note.data() + done;
        if (sent > 0)
            for (size_t k = 0; k < run; ++k) {
                dry[k] += gain * in[k];
                send[k] += sent * in[k];
            }
        else
            for (size_t k = 0; k < run; ++k) dry[k] += gain * in[k];
        done += run;
        at = 0;
    }
}

// One instrument: notes of the same pitch and length sound alike, so each is made only once.
class Voice {
public:
    using Make = std::vector<float> (*)(double hz, double seconds);
    Voice(Make make, float send) : make_(make), send_(send) {}

    void play(Track& track, int bar, double beat, int midi, double beats, float gain) {
        std::vector<float>& note = notes_[{midi, beats}];
        if (note.empty()) note = make_(dsp::midiHz(midi), beats * kBeat);
        const size_t at = static_cast<size_t>(dsp::samplesFor((bar * score::kBeatsPerBar + beat) * kBeat, kRate));
        addWrapped(track, at, note, gain, gain * send_);
    }

private:
    Make make_;
    float send_;
    std::map<std::pair<int, double>, std::vector<float>> notes_;
};

int section(int bar) { return bar / kSectionBars; }
// Within its section, the second half of the section.
bool laterHalf(int bar) { return bar % kSectionBars >= kSectionBars / 2; }

void addChords(Track& track) {
    // Slow to rise and long to fade, the chords need no room of their own.
    Voice voice(pad, 0);
    const float gain[score::kSections] = {0.075f, 0.06f, 0.065f};
    for (int bar = 0; bar < score::kBars; ++bar)
        for (int tone : score::chords()[bar].tones)
            voice.play(track, bar, 0, tone, score::kBeatsPerBar, gain[section(bar)]);
}

void addBass(Track& track) {
    struct Step {
        double beat;
        int interval; // above the root, in semitones
        double beats;
    };
    // Whole notes to begin with, then a walking figure, then a driving one with a lead-in.
    static const std::vector<Step> patterns[] = {
        {{0, 0, 3.5}},
        {{0, 0, 1.5}, {1.5, 7, 0.5}, {2, 12, 1}, {3, 7, 1}},
        {{0, 0, 1}, {1.5, 0, 0.5}, {2, 7, 1}, {3, 12, 0.5}},
    };
    Voice voice(bass, 0);
    const auto& chords = score::chords();
    for (int bar = 0; bar < score::kBars; ++bar) {
        const int root = chords[bar].root;
        for (const Step& s : patterns[section(bar)]) voice.play(track, bar, s.beat, root + s.interval, s.beats, 0.22f);
        if (section(bar) == 0 && laterHalf(bar)) voice.play(track, bar, 3, root + 7, 1, 0.16f);
        // The last eighth of the driving bars leads into the next bar's root from a semitone below.
        if (section(bar) == 2) voice.play(track, bar, 3.5, chords[(bar + 1) % score::kBars].root - 1, 0.5, 0.16f);
    }
}

void addTunes(Track& track) {
    Voice bells(bell, 0.5f);
    for (const score::Note& n : score::bellTune())
        bells.play(track, n.bar, n.beat, n.midi, 0, section(n.bar) == 0 ? 0.12f : 0.1f);
    Voice line(song, 0.35f);
    for (const score::Note& n : score::song()) line.play(track, n.bar, n.beat, n.midi, n.beats, 0.085f);
}

// Eighth-note arpeggios over the chords in the second and third sections, in two figures.
void addArpeggios(Track& track) {
    static const int figures[2][8] = {{0, 1, 2, 3, 2, 1, 2, 3}, {0, 2, 1, 3, 2, 1, 3, 2}};
    Voice voice(pluck, 0.4f);
    for (int bar = kSectionBars; bar < score::kBars; ++bar) {
        const auto& tones = score::chords()[bar].tones;
        const int* figure = figures[section(bar) - 1];
        for (int e = 0; e < 8; ++e)
            voice.play(track, bar, 0.5 * e, tones[figure[e]] + 12, 0, e % 2 ? 0.035f : 0.05f);
    }
}

void addDrums(Track& track) {
    Voice kicks(kick, 0), shakers(shaker, 0.2f), rims(rim, 0.3f);
    for (int bar = 0; bar < score::kBars; ++bar) {
        const int part = section(bar);
        if (part == 0 && !laterHalf(bar)) continue;
        for (int e = 0; e < 8; ++e) {
            // Only the off-beats at first, then every eighth with the off-beats leaning.
            if (part == 0 && e % 2 == 0) continue;
            shakers.play(track, bar, 0.5 * e, 0, 0, e % 2 ? 0.06f : 0.035f);
        }
        if (part == 1) {
            kicks.play(track, bar, 0, 0, 0, 0.3f);
            kicks.play(track, bar, 2.5, 0, 0, 0.18f);
        }
        if (part == 2) {
            kicks.play(track, bar, 0, 0, 0, 0.32f);
            kicks.play(track, bar, 2, 0, 0, 0.28f);
            rims.play(track, bar, 1, 0, 0, 0.09f);
            rims.play(track, bar, 3, 0, 0, 0.09f);
            if (laterHalf(bar)) shakers.play(track, bar, 3.75, 0, 0, 0.03f);
        }
    }
}

// The loudest moments are where a kick and a bass note land on a chord; a gentle curve rounds
// them off, so the whole track can sit a few dB louder under the same peak.
void soften(std::vector<float>& mix) {
    float top = 0;
    for (float v : mix) top = std::max(top, std::abs(v));
    if (top <= 0) return;
    constexpr float kDrive = 1.2f;
    // A rational stand-in for tanh: a few per cent off it at the top, rising everywhere, and cheap.
    const float in = kDrive / top;
    for (float& v : mix) {
        float x = v * in;
        v = top * x * (27 + x * x) / (27 + 9 * x * x);
    }
}

} // namespace

Pcm makeMenuS() {
    Track track(static_cast<size_t>(dsp::samplesFor(score::kSeconds, kRate)));
    addChords(track);
    addBass(track);
    addTunes(track);
    addArpeggios(track);
    addDrums(track);
    std::vector<float> room = roomOf(track.send, kRate);
    for (size_t i = 0; i < track.dry.size(); ++i) track.dry[i] += 0.7f * room[i];
    soften(track.dry);
    return dsp::toPcm(track.dry, kRate, 0.45);
}

} // namespace kv
