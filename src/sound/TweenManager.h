#pragma once

#include "sound/Tween.h"

#include <functional>
#include <vector>

namespace kv {

// The game's way to the tweening facility: the duration, delay, transition and completion go
// in beside the properties to animate.
class TweenManager {
public:
    explicit TweenManager(Tweener& tweener) : tweener_(tweener) {}

    void tween(Tweenable& content, std::vector<TweenTo> parameters, double time = 1, double delay = 0,
               Transition transition = Transition::Linear, std::function<void()> completeFunction = {});
    void removeTweens(const Tweenable& content) { tweener_.removeTweens(content); }

private:
    Tweener& tweener_;
};

} // namespace kv
