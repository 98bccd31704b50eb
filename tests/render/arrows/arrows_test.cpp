#include "game/logic/LogicFixture.h"
#include "platform/display/Texture.h"

namespace kv {

using test::LogicFixture;

struct Arrows : LogicFixture {
    void SetUp() override {
        LogicFixture::SetUp();
        build();
        auto sheet = Texture::ofSize(64, 64);
        logic->images.arrow_ii = std::make_shared<Image>(TextureRegion(sheet, 0, 0, 32, 16));
        logic->images.arrow_add_ii = std::make_shared<Image>(TextureRegion(sheet, 0, 16, 32, 16));
        logic->state.snake = logic->world.newSnake(1, 21600, 21600, 39, 0, {});
        logic->state.snake->arrow_color = 0x33CC66;
    }
    Finger& finger(double x, double y) {
        if (logic->controls.fingers.size() <= static_cast<size_t>(logic->controls.finger_count))
            logic->controls.fingers.push_back(std::make_unique<Finger>());
        Finger& f = *logic->controls.fingers[static_cast<size_t>(logic->controls.finger_count++)];
        f = Finger{};
        f.xx = f.rx = x;
        f.yy = f.ry = y;
        f.a = 0.85;
        return f;
    }
    const Image& quad() { return *logic->images.arrow_ii; }
};

TEST_F(Arrows, HeldArrowPointsAwayFromTheCentreAndLiftedOneFliesOff) {
    finger(100, 0);
    logic->redraw();
    EXPECT_EQ(logic->display.arrow_batch->numQuads(), 1);
    EXPECT_EQ(logic->display.arrow_add_batch->numQuads(), 0); // no boost glow
    EXPECT_DOUBLE_EQ(quad().rotation, 0);
    EXPECT_EQ(quad().color, 0x33CC66u);

    Finger& f = *logic->controls.fingers[0];
    f.dead = true;
    f.dead_fr = 0.5;
    f.avx = 1;
    logic->state.twang = 0.3;
    logic->redraw();
    EXPECT_NEAR(quad().x, 100 + std::pow(0.5, 2.5) * 260, 1e-9);
    EXPECT_DOUBLE_EQ(quad().rotation, 0.3);
}

TEST_F(Arrows, BoostingFingerGlowsAndTheBatchesEmptyOnceWhenTheLastFingerGoes) {
    Finger& f = finger(0, -80);
    f.accel_a = 1;
    logic->redraw();
    EXPECT_EQ(logic->display.arrow_add_batch->numQuads(), 1);
    EXPECT_DOUBLE_EQ(quad().scaleX, 0.75);
    logic->controls.finger_count = 0;
    logic->redraw();
    EXPECT_EQ(logic->display.arrow_batch->numQuads(), 0);
    EXPECT_FALSE(logic->controls.had_fingers);
}

TEST_F(Arrows, NoArrowsForADeadSnake) {
    finger(50, 50);
    logic->state.snake->dead = true;
    logic->redraw();
    EXPECT_EQ(logic->controls.finger_count, 0);
    EXPECT_EQ(logic->display.arrow_batch->numQuads(), 0);
}

} // namespace kv
