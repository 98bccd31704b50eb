#pragma once

#include "platform/audio/Pcm.h"

#include <array>

namespace kv {

// The game's four sounds are made by code rather than shipped as recordings: they cost no asset
// files, and every build and every test hears exactly the same samples.
struct SoundSource {
    const char* name;
    // Synthesises the samples.
    Pcm (*make)();
    // The length of what make() returns, known without making it: a device that plays nothing
    // needs only this.
    double durationMs;
};

Pcm makeClick(); // a short soft tick for button presses
Pcm makeBoost(); // a rising whoosh and engine when the snake speeds up
Pcm makeEat();   // a light pop and chime for food eaten
Pcm makeMenuS(); // the music: 72 s of three sections in turn; its end runs straight into its start

// Click, Boost, Eat and MenuS, in that order.
const std::array<SoundSource, 4>& soundSources();

} // namespace kv
