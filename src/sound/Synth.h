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
Pcm makeBoost(); // a rising whoosh when the snake speeds up
Pcm makeEat();   // a light pop for food eaten
Pcm makeMenuS(); // the calm music track; its end runs straight into its start

// Click, Boost, Eat and MenuS, in that order.
const std::array<SoundSource, 4>& soundSources();

} // namespace kv
