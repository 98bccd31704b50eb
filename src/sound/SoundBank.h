#pragma once

#include "platform/audio/Audio.h"

#include <string>

namespace kv {

// A sound the game can play: its name (for logs and the headless dump) and its id on the device.
struct Sound {
    std::string name;
    SoundId id = -1;
};

// The four built-in sounds, made and loaded once at start-up.
class SoundBank {
public:
    explicit SoundBank(Audio& audio);

    Sound Click;
    Sound Boost;
    Sound Eat;
    Sound MenuS;
};

} // namespace kv
