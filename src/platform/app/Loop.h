#pragma once

#include <functional>
#include <string>

namespace kv {

// What the program's main loop runs.
struct Loop {
    // One frame; false ends the loop.
    std::function<bool()> turn;
    // Keeps what the player set where it outlasts the program. A page may be closed or reloaded
    // without another frame, so the browser calls this when the page is hidden or left.
    std::function<void()> save;
    // The state of the game as JSON text, for a page's tests (window.kelvora.dump()).
    std::function<std::string()> state;
    // True while the game draws nothing (in the background): natively the loop then rests
    // between frames; a browser slows a hidden page's frames by itself.
    std::function<bool()> resting;
};

// Natively: calls turn until it returns false, then returns. In the browser the page's animation
// frames call it, and this never returns: the page lives on after main's stack has been given up,
// with every object on it left in place.
void runLoop(Loop loop);

} // namespace kv
