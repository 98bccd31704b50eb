#pragma once

#include <array>
#include <span>

namespace kv::score {

// 80 beats a minute, four beats a bar, three sections of eight bars: 72 seconds before anything
// comes round again. The first section states the tune, the second turns to the minor with a
// held singing line, the third lifts with a busier tune and the drums, and its last bar leads
// back into the first.
constexpr double kBeat = 0.75; // seconds
constexpr int kBeatsPerBar = 4;
constexpr double kBar = kBeatsPerBar * kBeat;
constexpr int kSectionBars = 8;
constexpr int kSections = 3;
constexpr int kBars = kSections * kSectionBars;
constexpr double kSeconds = kBars * kBar;

// The harmony of one bar: a low root for the bass and four close tones for the chords (MIDI).
struct Chord {
    int root;
    std::array<int, 4> tones;
};
const std::array<Chord, kBars>& chords();

struct Note {
    int bar;
    double beat;
    int midi;
    double beats; // how long it is held
};
// The tune of the first and third sections, on a bell.
std::span<const Note> bellTune();
// The held line of the second section.
std::span<const Note> song();

} // namespace kv::score
