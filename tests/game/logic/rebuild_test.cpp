#include "game/Main.h"
#include "game/logic/LogicFixture.h"

#include <stdexcept>
#include <string>

namespace kv {
namespace {

using test::LogicFixture;

bool noHandlers(const Stage& s) {
    return s.touchBegin.empty() && s.touchMove.empty() && s.touchEnd.empty() && s.textInput.empty() &&
           s.keyDown.empty() && s.activate.empty() && s.deactivate.empty() && s.resize.empty() &&
           s.uncaughtError.empty();
}

// Every event the stage can send; under ASan a handler left by a destroyed owner fails here.
void sendEverything(Stage& s) {
    const StageTouch touch{1, 100, 100};
    s.touchBegin(touch);
    s.touchMove(touch);
    s.touchEnd(touch);
    s.textInput("a");
    s.keyDown("Backspace");
    s.deactivate();
    s.activate();
    s.resize();
    s.uncaughtError(std::make_exception_ptr(std::runtime_error("after the owner")));
}

// A controller thrown away and built again leaves nothing behind on the stage, and the new one
// hears every event.
TEST_F(LogicFixture, ARebuiltControllerAloneHearsTheStage) {
    build();
    logic.reset();
    EXPECT_TRUE(noHandlers(stage));
    sendEverything(stage);

    build();
    logic->menu.nick.focus();
    const std::string before = logic->menu.nick.text();
    stage.textInput("ab");
    EXPECT_EQ(logic->menu.nick.text(), before + "ab");
    const StageTouch touch{1, 100, 100};
    stage.touchBegin(touch);
    stage.touchEnd(touch);
    frames(2);
}

// The root, the services facade and the controller it made all let go of the stage with it.
TEST_F(LogicFixture, ARootGoneWithItsControllerLeavesTheStageQuiet) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        {
            Main main(stage);
            main.firstFrame();
            runTasks();
            ASSERT_NE(main.logic(), nullptr);
            EXPECT_FALSE(stage.activate.empty());
        }
        runTasks();
        EXPECT_TRUE(noHandlers(stage));
        sendEverything(stage);
    }
}

} // namespace
} // namespace kv
