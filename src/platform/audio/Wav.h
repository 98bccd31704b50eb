#pragma once

#include "platform/audio/Pcm.h"

#include <string>

namespace kv {

// The samples as a RIFF/WAVE file (16-bit PCM, mono), the one format every audio tool reads.
std::string encodeWav(const Pcm& pcm);

} // namespace kv
