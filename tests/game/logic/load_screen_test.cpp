#include "game/LoadScreen.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

// The load screen keeps its 640 x 360 units and has as many texels a unit as the stage shows it
// at, rounded up, so that it is never magnified (up to four).
TEST(LoadScreen, IsDrawnAtTheScaleItIsShownAt) {
    struct Case {
        int w, h, texelsPerUnit;
    };
    for (const Case c : {Case{640, 360, 1}, Case{800, 480, 2}, Case{1280, 720, 2}, Case{1024, 768, 2},
                         Case{1920, 1080, 3}, Case{2560, 1600, 4}, Case{3840, 2160, 4}, Case{0, 0, 1}}) {
        const TextureRegion picture = drawLoadScreen(c.w, c.h);
        EXPECT_EQ(picture.width(), 640) << c.w << "x" << c.h;
        EXPECT_EQ(picture.height(), 360) << c.w << "x" << c.h;
        EXPECT_EQ(picture.texelWidth(), 640 * c.texelsPerUnit) << c.w << "x" << c.h;
    }
}

} // namespace
} // namespace kv
