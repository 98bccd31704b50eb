#include "platform/app/Loop.h"

namespace kv {

// The program ends through the code after the loop, which saves on its way out.
void runLoop(Loop loop) {
    while (loop.turn()) {
    }
}

} // namespace kv
