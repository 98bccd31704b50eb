#include "sound/SoundBank.h"

#include "platform/core/Log.h"
#include "platform/core/Memory.h"
#include "platform/core/Workers.h"

#include <sys/resource.h>

namespace kv {
namespace {

Sound loaded(const char* name, SoundId id) {
    // The game plays on without it; playing an unloaded sound just finds no channel.
    if (id < 0) log::line(std::string("sound: ") + name + " could not be loaded");
    return {name, id};
}

Sound load(Audio& audio, const SoundSource& source) {
    if (!audio.needsSamples()) return loaded(source.name, audio.loadLength(source.durationMs));
    return loaded(source.name, audio.load(source.make()));
}

std::future<Pcm> startMaking(const Audio& audio, const SoundSource& music) {
    if (!audio.needsSamples()) return {};
    return runAside([make = music.make] {
        // Start-up (the art, the first frames) comes first where processors are few: the music
        // is first wanted when a match starts, seconds later. On Linux the nice value is the
        // calling thread's own; where the work runs inline (the page) the call changes nothing.
        setpriority(PRIO_PROCESS, 0, 10);
        Pcm pcm = make();
        // What the making freed stays with this thread's allocator otherwise.
        returnFreedMemory();
        return pcm;
    });
}

} // namespace

SoundBank::SoundBank(Audio& audio, const std::array<SoundSource, 4>& sources)
    : Click(load(audio, sources[0])),
      Boost(load(audio, sources[1])),
      Eat(load(audio, sources[2])),
      audio_(audio),
      music_(sources[3]),
      making_(startMaking(audio, music_)),
      menuS_{music_.name, kNoSound} {}

const Sound& SoundBank::MenuS() {
    if (musicLoaded_) return menuS_;
    musicLoaded_ = true;
    if (making_.valid()) menuS_ = loaded(music_.name, audio_.load(making_.get()));
    else menuS_ = load(audio_, music_);
    return menuS_;
}

} // namespace kv
