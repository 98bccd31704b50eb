#include "sound/Tween.h"

#include <algorithm>
#include <utility>

namespace kv {

void Tweener::add(Tweenable& target, TweenSpec spec) {
    running_.push_back({&target, std::move(spec), {}, 0, false, false});
}

void Tweener::removeTweens(const Tweenable& target) {
    for (Running& tween : running_)
        if (tween.target == &target) tween.done = true;
    // A callback may cancel tweens in the middle of advance(); the list is tidied after it.
    if (!advancing_) std::erase_if(running_, [](const Running& t) { return t.done; });
}

void Tweener::advance(double ms) {
    advancing_ = true;
    // Tweens added by a callback start with the next frame, not with the rest of this one.
    const size_t n = running_.size();
    for (size_t i = 0; i < n; ++i) {
        if (running_[i].done || !step(running_[i], ms)) continue;
        running_[i].done = true;
        // Taken out first: the callback may add tweens, which can move the list.
        std::function<void()> complete = std::move(running_[i].spec.onComplete);
        if (complete) complete();
    }
    advancing_ = false;
    std::erase_if(running_, [](const Running& t) { return t.done; });
}

int Tweener::count() const {
    return static_cast<int>(std::count_if(running_.begin(), running_.end(), [](const Running& t) { return !t.done; }));
}

bool Tweener::step(Running& tween, double ms) {
    tween.elapsedMs += std::max(0.0, ms);
    const double delayMs = tween.spec.delay * 1000, timeMs = tween.spec.time * 1000;
    if (tween.elapsedMs < delayMs) return false;
    if (!tween.begun) {
        tween.begun = true;
        for (const TweenTo& to : tween.spec.to) tween.from.push_back(tween.target->tweenValue(to.property));
    }
    double t = timeMs > 0 ? std::min(1.0, (tween.elapsedMs - delayMs) / timeMs) : 1.0;
    // Linear is the only transition: the straight line from start to end.
    for (size_t k = 0; k < tween.spec.to.size(); ++k) {
        const TweenTo& to = tween.spec.to[k];
        tween.target->setTweenValue(to.property, t >= 1 ? to.value : tween.from[k] + (to.value - tween.from[k]) * t);
    }
    return t >= 1;
}

} // namespace kv
