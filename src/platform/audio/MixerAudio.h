#pragma once

#include "platform/audio/Audio.h"

#include <memory>
#include <string>

namespace kv {

// The sound device through SDL2_mixer, or null with the reason in `error`. Only one can be open.
// The mixer reports ends on its own thread; they reach the game only through `post`.
std::unique_ptr<Audio> openMixerAudio(Post post, int channels, std::string& error);

} // namespace kv
