#include "platform/app/Loop.h"

#include <chrono>
#include <thread>

namespace kv {

// The program ends through the code after the loop, which saves on its way out.
void runLoop(Loop loop) {
    while (loop.turn()) {
        if (loop.resting && loop.resting()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

} // namespace kv
