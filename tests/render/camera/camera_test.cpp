/*
 * Checks where the camera step leaves the view, the zoom and the background, and how the logical
 * screen follows from the stage size. The fixture stands a snake at 21600, 21600 with the view
 * already on it; the camera tests then alter the snake or the zoom, call cameraStep() and read the
 * outcome from display. Zoom and background offset carry over between steps, so the number and
 * order of calls matter.
 */
#include "game/logic/LogicFixture.h"
#include "platform/display/Root.h"

namespace kv {

using test::LogicFixture;

struct Camera : LogicFixture {
    void SetUp() override {
        LogicFixture::SetUp();
        build();
        logic->state.snake = logic->world.newSnake(1, 21600, 21600, 39, 0, {});
        logic->display.view_xx = logic->display.view_yy = 21600; // as a match start leaves it
    }
    void withPoints(int n) { logic->state.snake->sct = n; }
};

TEST_F(Camera, ZoomTargetFollowsLength) {
    struct Case {
        int points;
        double target;
    };
    // The targets fit 0.35 + 0.35 / max(1, (points + 16) / 36): 56 points give 72 / 36 = 2 and so
    // 0.525, while 2 and 20 points both stay at 0.7.
    for (Case c : {Case{2, 0.7}, Case{20, 0.7}, Case{56, 0.525}, Case{200, 0.35 + 0.35 / (216 / 36.0)}}) {
        withPoints(c.points);
        // Set anew for each case, or the zoom would only creep from the last case's target.
        logic->state.gsc = 1.01;
        logic->renderer.cameraStep();
        EXPECT_DOUBLE_EQ(logic->display.dgsc, c.target) << c.points;
        EXPECT_DOUBLE_EQ(logic->state.gsc, c.target) << c.points; // a reset zoom jumps to the target
        EXPECT_DOUBLE_EQ(logic->display.gameholder_layer->scaleX, c.target);
    }
}

TEST_F(Camera, LaterChangesMoveAFixedStepPerRedraw) {
    withPoints(20);
    logic->state.gsc = 1.01;
    logic->renderer.cameraStep();
    withPoints(56);
    logic->vfr = 6; // the frame factor plays no part
    logic->renderer.cameraStep();
    EXPECT_NEAR(logic->state.gsc, 0.7 - 0.0002, 1e-12);
    // The way from 0.7 to 0.525 takes 875 steps of 0.0002, so the rest of the 2000 must hold
    // still.
    for (int i = 0; i < 2000; ++i) logic->renderer.cameraStep();
    EXPECT_DOUBLE_EQ(logic->state.gsc, 0.525); // never past the target
}

TEST_F(Camera, SkinChooserPreviewSitsLeftOfTheHeadAtAlmostOne) {
    logic->choosing_skin = true;
    logic->state.gsc = 1.01;
    logic->renderer.cameraStep();
    EXPECT_DOUBLE_EQ(logic->display.view_xx, 21600 - 104);
    logic->renderer.cameraStep();
    EXPECT_NEAR(logic->display.gameholder_layer->scaleX, 0.9998, 1e-12);
    EXPECT_DOUBLE_EQ(logic->display.game_layer->x, -(21600 - 104));
}

TEST_F(Camera, BackgroundWrapsOneTilePerFrame) {
    logic->renderer.cameraStep();
    logic->state.snake->xx += 300; // under one tile: one wrap brings the offset back into +-256
    logic->renderer.cameraStep();
    EXPECT_DOUBLE_EQ(logic->display.bgx, -300 + 512);
    logic->state.snake->xx += 2000; // a big jump is corrected by one tile per frame
    logic->renderer.cameraStep();
    // The offset was 212, so the jump leaves -1788 and one tile brings it to -1276; the next step
    // adds another 512 though the snake stands still.
    EXPECT_DOUBLE_EQ(logic->display.bgx, 212 - 2000 + 512);
    logic->renderer.cameraStep();
    EXPECT_DOUBLE_EQ(logic->display.bgx, 212 - 2000 + 1024);
}

TEST_F(Camera, CullingBoxesAroundTheView) {
    logic->state.gsc = 1.01;
    logic->renderer.cameraStep(); // zoom 0.7 on a 1280 x 720 stage: 854 x 480 units
    double hw = 427 / 0.7, hh = 240 / 0.7;
    EXPECT_DOUBLE_EQ(logic->display.bpx1, 21600 - hw - 84);
    EXPECT_DOUBLE_EQ(logic->display.fpy2, 21600 + hh + 24);
    EXPECT_DOUBLE_EQ(logic->display.apx2, 21600 + hw + 210);
    EXPECT_DOUBLE_EQ(logic->display.spy1, 21600 - hh - 1500);
}

TEST_F(LogicFixture, LogicalScreenIs480UnitsHigh) {
    struct Case {
        int w, h;
        int mww, mww2, mhh2;
        double rootScale;
    };
    // The scale is height / 480 and the width is rounded up: 1280 / 1.5 = 853.3 gives 854. An odd
    // width's half goes up too, 987 to 494.
    for (Case c : {Case{1280, 720, 854, 427, 240, 1.5}, Case{2220, 1080, 987, 494, 240, 2.25},
                   Case{1024, 768, 640, 320, 240, 1.6}, Case{800, 480, 800, 400, 240, 1}, Case{1920, 960, 960, 480, 240, 2}}) {
        stage.stageWidth = c.w;
        stage.stageHeight = c.h;
        build();
        EXPECT_EQ(logic->display.mww, c.mww) << c.w << "x" << c.h;
        EXPECT_EQ(logic->display.mww2, c.mww2);
        EXPECT_EQ(logic->display.mhh2, c.mhh2);
        EXPECT_DOUBLE_EQ(logic->gpu->root().scaleX, c.rootScale);
        EXPECT_DOUBLE_EQ(logic->gpu->root().alpha, 0.999);
        EXPECT_EQ(logic->display.all_layer->x, c.mww2);
    }
}

} // namespace kv
