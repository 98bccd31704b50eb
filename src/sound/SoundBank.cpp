#include "sound/SoundBank.h"

#include "platform/core/Log.h"
#include "sound/Synth.h"

namespace kv {
namespace {

Sound load(Audio& audio, const char* name, Pcm (*make)()) {
    Sound sound{name, audio.load(make())};
    // The game plays on without it; playing an unloaded sound just finds no channel.
    if (sound.id < 0) log::line(std::string("sound: ") + name + " could not be loaded");
    return sound;
}

} // namespace

SoundBank::SoundBank(Audio& audio)
    : Click(load(audio, "Click", makeClick)),
      Boost(load(audio, "Boost", makeBoost)),
      Eat(load(audio, "Eat", makeEat)),
      MenuS(load(audio, "MenuS", makeMenuS)) {}

} // namespace kv
