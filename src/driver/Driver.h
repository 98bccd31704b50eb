#pragma once

#include "driver/Args.h"
#include "driver/InputScript.h"

#include <string>
#include <vector>

namespace kv {

// Runs the game from the command line: in a window, or headless for tests, screenshots and
// scripts. Returns the process exit status.
int runGame(const Args& args);

} // namespace kv
