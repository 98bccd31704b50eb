#pragma once

namespace kv {

// SIGTERM (logout, shutdown, kill), SIGINT (Ctrl-C) and SIGHUP (the terminal or session gone) end
// the game the way closing its window does, so that nothing the player set is lost. The handler
// only records the signal; the loop sees it at its next step. A second signal of the same kind
// kills at once, for a quit that hangs.
void catchQuitSignals();
// The quit signal that has come (SIGTERM, SIGINT or SIGHUP), or 0.
int quitSignal();

} // namespace kv
