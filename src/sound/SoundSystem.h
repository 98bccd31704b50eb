#pragma once

#include "platform/audio/Audio.h"
#include "sound/MusicManager.h"
#include "sound/SoundBank.h"
#include "sound/SoundManager.h"
#include "sound/Tween.h"
#include "sound/TweenManager.h"

#include <nlohmann/json.hpp>

namespace kv {

// Everything that makes the game's sound, built in dependency order on one device: the tweens
// that drive the fades, the four sounds, the effects and the music.
class SoundSystem {
public:
    // Starts with the effects and the music muted as the player left them.
    SoundSystem(Audio& audio, bool sndMuted, bool musMuted);

    // Once per frame with the frame's milliseconds, also while the game is paused or in the
    // background, so that a fade-out begun there still ends.
    void advance(double ms);
    // Going to the background: remembers which of the two was unmuted, then mutes both (effects
    // stop at once, the music fades out). Coming back unmutes what was unmuted before. A second
    // background signal before the return changes nothing, so it cannot lose what was remembered.
    void deactivate();
    // Coming back: see deactivate.
    void activate();
    // For the headless dump: {"sounds": ..., "music": ...}.
    nlohmann::json state() const;

    Audio& audio;
    Tweener tweener;
    TweenManager tweens{tweener};
    SoundBank bank;
    SoundManager snd;
    MusicManager mus;
    bool _shouldBeMusic = true;
    bool _shouldBeSound = true;

private:
    bool inBackground_ = false;
};

} // namespace kv
