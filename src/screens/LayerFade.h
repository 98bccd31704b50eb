#pragma once

#include "platform/display/Sprite.h"

#include <functional>

namespace kv {

// What a screen does at the turning points of its layer's fade. Every step is optional.
struct FadeSteps {
    std::function<void()> shown = [] {};   // first frame of the fade-in, the layer just made visible at 0
    std::function<void()> full = [] {};    // the fade-in has just reached 1
    std::function<void()> leaving = [] {}; // first frame of a fade-out that starts from 1
    std::function<void()> gone = [] {};    // the fade-out has reached 0: the screen closes
    std::function<void(double alpha)> each = [](double) {}; // every frame that fades, before the layer takes alpha
};

// One frame of a screen's fade: `alpha` falls by `by` once the screen is closing, else rises by
// `by` up to 1 while it is open; the layer (when there is one) takes the new opacity.
void fadeLayer(double& alpha, bool open, bool closing, Sprite* layer, double by, const FadeSteps& steps);

} // namespace kv
