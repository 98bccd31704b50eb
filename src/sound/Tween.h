#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

enum class Transition { Linear };

// An object whose numeric properties tweens may animate, by name.
class Tweenable {
public:
    virtual ~Tweenable() = default;
    // The value of a named property, and its change by a running tween.
    virtual double tweenValue(std::string_view property) const = 0;
    virtual void setTweenValue(std::string_view property, double value) = 0;
};

struct TweenTo {
    std::string property;
    double value;
};

struct TweenSpec {
    std::vector<TweenTo> to;
    double time = 1;  // seconds
    double delay = 0; // seconds
    Transition transition = Transition::Linear;
    std::function<void()> onComplete;
};

// Animates numeric properties over frame time: advance() once per frame with the frame's
// milliseconds. A tween reads its start values when it begins (after its delay), so a value set
// right after adding it is where it starts from.
class Tweener {
public:
    // Starts animating `target` by `spec` once its delay has passed.
    void add(Tweenable& target, TweenSpec spec);
    // Cancels every tween of `target`; their completion callbacks never run.
    void removeTweens(const Tweenable& target);
    // Moves every running tween on by `ms`; a tween added meanwhile starts with the next frame.
    void advance(double ms);
    // The tweens still running.
    int count() const;

private:
    struct Running {
        Tweenable* target;
        TweenSpec spec;
        std::vector<double> from;
        double elapsedMs = 0;
        bool begun = false;
        bool done = false;
    };

    // Moves one tween on; true when it has just reached its end.
    static bool step(Running& tween, double ms);

    std::vector<Running> running_;
    bool advancing_ = false;
};

} // namespace kv
