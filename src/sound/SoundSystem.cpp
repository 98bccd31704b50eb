/*
 * Passes mute settings and frame time on to the effects and the music, and silences both while in
 * the background.
 */
#include "sound/SoundSystem.h"

namespace kv {

SoundSystem::SoundSystem(Audio& device, bool sndMuted, bool musMuted)
    : audio(device), bank(device), snd(device), mus(device, snd, tweens) {
    snd.setMuted(sndMuted);
    mus.setMuted(musMuted);
}

void SoundSystem::advance(double ms) {
    audio.tick();
    tweener.advance(ms);
}

void SoundSystem::deactivate() {
    if (inBackground_) return;
    inBackground_ = true;
    // Read before the muting below, which overwrites both flags.
    _shouldBeMusic = !mus.muted();
    _shouldBeSound = !snd.muted();
    mus.setMuted(true);
    snd.setMuted(true);
}

void SoundSystem::activate() {
    if (!inBackground_) return;
    inBackground_ = false;
    // Back within the one-second fade-out, the music keeps its channel and fades in from where it
    // is, unless the track has ended meanwhile.
    if (_shouldBeMusic) mus.setMuted(false);
    if (_shouldBeSound) snd.setMuted(false);
}

nlohmann::json SoundSystem::state() const { return {{"sounds", snd.state()}, {"music", mus.state()}}; }

} // namespace kv
