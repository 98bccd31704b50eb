#pragma once

#include "sound/Tween.h"

#include <functional>
#include <vector>

namespace kv {

// The game's way to the tweening facility: the duration, delay, transition and completion go
// in beside the properties to animate.
class TweenManager {
public:
    // Hands every tween to `tweener`, which advances them.
    explicit TweenManager(Tweener& tweener) : tweener_(tweener) {}

    // Animates the properties of `content` to their values over `time` seconds after `delay`.
    void tween(Tweenable& content, std::vector<TweenTo> parameters, double time = 1, double delay = 0,
               Transition transition = Transition::Linear, std::function<void()> completeFunction = {});
    // Cancels every tween of `content` without its completion.
    void removeTweens(const Tweenable& content) { tweener_.removeTweens(content); }

private:
    Tweener& tweener_;
};

} // namespace kv
