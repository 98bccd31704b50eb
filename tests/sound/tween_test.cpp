#include "sound/Tween.h"
#include "sound/TweenManager.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace kv {
namespace {

struct Knobs : Tweenable {
    std::map<std::string, double, std::less<>> values;
    double tweenValue(std::string_view p) const override { return values.find(p)->second; }
    void setTweenValue(std::string_view p, double v) override { values[std::string(p)] = v; }
};

TEST(TweenTest, LinearFromTheValueAtItsBeginningAfterTheDelay) {
    Tweener tweener;
    TweenManager tweens(tweener);
    Knobs k;
    k.values = {{"a", 10}, {"b", 0}};
    int completed = 0;
    tweens.tween(k, {{"a", 20}, {"b", -4}}, 2, 0.5, Transition::Linear, [&] { ++completed; });
    k.values["a"] = 0; // set before the tween begins: this is where it starts from
    tweener.advance(500);
    EXPECT_EQ(k.values["a"], 0);
    tweener.advance(500);
    EXPECT_DOUBLE_EQ(k.values["a"], 5);
    EXPECT_DOUBLE_EQ(k.values["b"], -1);
    tweener.advance(1000);
    EXPECT_DOUBLE_EQ(k.values["a"], 15);
    EXPECT_EQ(completed, 0);
    tweener.advance(700); // overshoot lands on the end value exactly
    EXPECT_EQ(k.values["a"], 20);
    EXPECT_EQ(k.values["b"], -4);
    EXPECT_EQ(completed, 1);
    tweener.advance(1000);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tweener.count(), 0);
}

TEST(TweenTest, RemoveTweensCancelsOnlyThatTargetAndItsCallbacks) {
    Tweener tweener;
    TweenManager tweens(tweener);
    Knobs x, y;
    x.values = {{"v", 0}};
    y.values = {{"v", 0}};
    int doneX = 0, doneY = 0;
    tweens.tween(x, {{"v", 1}}, 1, 0, Transition::Linear, [&] { ++doneX; });
    tweens.tween(x, {{"v", 5}}, 1, 0, Transition::Linear, [&] { ++doneX; });
    tweens.tween(y, {{"v", 1}}, 1, 0, Transition::Linear, [&] { ++doneY; });
    tweener.advance(500);
    tweens.removeTweens(x);
    tweener.advance(1000);
    EXPECT_EQ(doneX, 0);
    EXPECT_EQ(doneY, 1);
    EXPECT_EQ(y.values["v"], 1);
    EXPECT_LT(x.values["v"], 5);
}

// A completion that starts the next tween (as a fade chain does) and one that cancels a tween
// still waiting in the same frame.
TEST(TweenTest, CallbacksMayAddAndCancelTweensWhileAdvancing) {
    Tweener tweener;
    TweenManager tweens(tweener);
    Knobs a, b;
    a.values = {{"v", 0}};
    b.values = {{"v", 0}};
    bool bDone = false;
    tweens.tween(a, {{"v", 1}}, 0.1, 0, Transition::Linear, [&] {
        tweens.removeTweens(b);
        tweens.tween(a, {{"v", 0}}, 1);
    });
    tweens.tween(b, {{"v", 1}}, 0.1, 0, Transition::Linear, [&] { bDone = true; });
    tweener.advance(100);
    EXPECT_FALSE(bDone);
    EXPECT_EQ(a.values["v"], 1); // the new tween starts with the next frame
    tweener.advance(500);
    EXPECT_DOUBLE_EQ(a.values["v"], 0.5);
    EXPECT_EQ(tweener.count(), 1);
}

} // namespace
} // namespace kv
