#include "game/Logic.h"

namespace kv {

// The Play action's set-up. No match starts over a running one or while a death is pending.
void Logic::startMatch() {
    if (playing || dead_mtm != -1) return;
    resetGame();
    playing = true;
    single_player = true;
    showGame();
}

void Logic::showGame() { jcfr = 0; }

// The player's snake has died: the menu returns 1600 ms from now (frame stage 13).
void Logic::endSinglePlayer() {
    dead_mtm = currentTime;
    want_ad = true;
}

void Logic::resetGame() {
    playing = false;
    single_player = false;
}

} // namespace kv
