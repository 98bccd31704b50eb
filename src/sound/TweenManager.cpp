#include "sound/TweenManager.h"

#include <utility>

namespace kv {

void TweenManager::tween(Tweenable& content, std::vector<TweenTo> parameters, double time, double delay,
                         Transition transition, std::function<void()> completeFunction) {
    tweener_.add(content, {std::move(parameters), time, delay, transition, std::move(completeFunction)});
}

} // namespace kv
