#include "game/Logic.h"

#include <algorithm>

namespace kv {

// A tick is 8 ms; a frame counts 1.56 to 6 ticks whatever its length, and 1.3 times as many in
// a match. A clock that reads earlier than the last frame counts as no time at all.
void Logic::advanceClock() {
    currentTime = std::max(stage.clock.now(), ltm);
    vfr = std::clamp((currentTime - ltm) / 8, 1.56, 6.0);
    if (single_player) vfr *= 1.3;
    ltm = currentTime;
    lfr = fr;
    fr += vfr;
    vfrb = static_cast<int>(fr) - static_cast<int>(lfr);
    lfr2 = fr2;
    fr2 += 2 * vfr;
    vfrb2 = static_cast<int>(fr2) - static_cast<int>(lfr2);
}

} // namespace kv
