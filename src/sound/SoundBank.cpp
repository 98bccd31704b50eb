#include "sound/SoundBank.h"

#include "platform/core/Log.h"
#include "platform/core/Memory.h"
#include "sound/Synth.h"

namespace kv {
namespace {

Sound load(Audio& audio, const char* name, const Pcm& pcm) {
    Sound sound{name, audio.load(pcm)};
    // The game plays on without it; playing an unloaded sound just finds no channel.
    if (sound.id < 0) log::line(std::string("sound: ") + name + " could not be loaded");
    return sound;
}

} // namespace

SoundBank::SoundBank(Audio& audio)
    : Click(load(audio, "Click", makeClick())),
      Boost(load(audio, "Boost", makeBoost())),
      Eat(load(audio, "Eat", makeEat())),
      audio_(audio),
      making_(std::async(std::launch::async,
                         [] {
                             Pcm music = makeMenuS();
                             // What the making freed stays with this thread's allocator otherwise.
                             returnFreedMemory();
                             return music;
                         })),
      menuS_{"MenuS", -1} {}

const Sound& SoundBank::MenuS() {
    if (making_.valid()) menuS_ = load(audio_, "MenuS", making_.get());
    return menuS_;
}

} // namespace kv
