/*
 * Lists the built-in sounds; building the table synthesises nothing, as it holds only function
 * pointers and computed lengths.
 */
#include "sound/Synth.h"

#include "sound/Dsp.h"
#include "sound/Effects.h"
#include "sound/Music.h"

namespace kv {

const std::array<SoundSource, 4>& soundSources() {
    // Built on the first call and kept until exit, so SoundBank can hold a reference to an entry.
    static const std::array<SoundSource, 4> sources = {{
        {"Click", makeClick, dsp::lengthMs(effect::kClick, effect::kRate)},
        {"Boost", makeBoost, dsp::lengthMs(effect::kBoost, effect::kRate)},
        {"Eat", makeEat, dsp::lengthMs(effect::kEat, effect::kRate)},
        {"MenuS", makeMenuS, dsp::lengthMs(music::kSeconds, music::kRate)},
    }};
    return sources;
}

} // namespace kv
