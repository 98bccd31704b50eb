#pragma once

#include "platform/audio/Audio.h"
#include "sound/Synth.h"

#include <future>
#include <string>

namespace kv {

// A sound the game can play: its name (for logs and the headless dump) and its id on the device.
struct Sound {
    std::string name;
    SoundId id = kNoSound;
};

// The four built-in sounds, made and loaded once at start-up. A device that does not need the
// samples (a silent one) is given only each sound's length, and nothing is synthesised.
class SoundBank {
public:
    // `sources` in the order Click, Boost, Eat, MenuS.
    explicit SoundBank(Audio& audio, const std::array<SoundSource, 4>& sources = soundSources());

    Sound Click;
    Sound Boost;
    Sound Eat;
    // The music takes far longer to make than the effects, and is first played when a match
    // starts: it is made on another thread from start-up on and loaded onto the device (on this
    // thread) the first time it is asked for, waiting for it if it is not ready yet.
    const Sound& MenuS();

private:
    Audio& audio_;
    const SoundSource& music_;
    std::future<Pcm> making_;
    bool musicLoaded_ = false;
    Sound menuS_;
};

} // namespace kv
