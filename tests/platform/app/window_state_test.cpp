/*
 * Checks that a window's position, size and full-screen flag survive a save and a load, and that
 * unusable values are refused. Loading and fitting both return an optional, and an empty one means
 * the default window should be used. A loaded state is not yet matched to the screens;
 * fitToDisplays does that separately.
 */
#include "platform/app/WindowState.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace kv {

TEST(WindowState, ComesBackAsItWasSaved) {
    test::TempDir dir;
    EXPECT_FALSE(loadWindowState(dir.path()));
    // A negative x is valid: a display may stand to the left of the main one.
    const WindowState saved{-1200, 40, 1100, 700, true};
    ASSERT_TRUE(saveWindowState(dir.path(), saved));
    EXPECT_EQ(loadWindowState(dir.path()), saved);
    const WindowState later{10, 20, 960, 540, false};
    ASSERT_TRUE(saveWindowState(dir.path(), later));
    EXPECT_EQ(loadWindowState(dir.path()), later);
}

TEST(WindowState, ABadFileGivesTheDefaultWindow) {
    // These are in turn no JSON, no object, missing fields, a flag given as text, a fraction, a
    // width too small, two numbers far beyond a 32-bit integer, and a size given as text. One bad
    // field refuses the whole file.
    for (const char* text : {"not json", "[1, 2]", R"({"x": 0, "y": 0, "width": 800})",
                             R"({"x": 0, "y": 0, "width": 800, "height": 600, "fullscreen": "yes"})",
                             R"({"x": 0, "y": 0, "width": 800.5, "height": 600, "fullscreen": false})",
                             R"({"x": 0, "y": 0, "width": 10, "height": 600, "fullscreen": false})",
                             R"({"x": 0, "y": 0, "width": 800, "height": 1e300, "fullscreen": false})",
                             R"({"x": -9e18, "y": 0, "width": 800, "height": 600, "fullscreen": false})",
                             R"({"x": 0, "y": 0, "width": "800", "height": 600, "fullscreen": false})"}) {
        test::TempDir dir;
        test::writeFile(dir.path() / "window.json", text);
        EXPECT_FALSE(loadWindowState(dir.path())) << text;
        // The next save writes a good file again.
        ASSERT_TRUE(saveWindowState(dir.path(), {0, 0, 800, 600, false})) << text;
        EXPECT_TRUE(loadWindowState(dir.path())) << text;
    }
}

TEST(WindowState, ASavedWindowMustFitOnTheDisplayItIsOn) {
    // The window's middle decides which display it is on, and then its size must fit that display.
    // For x -300 and width 800 the middle is at 100, on the first display, so it is kept. For x
    // 2000 and width 1600 it is at 2800, on the second, which is 1280 wide, so it is refused.
    const std::vector<IntRect> displays = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    struct Case {
        WindowState saved;
        bool kept;
    } const cases[] = {
        {{100, 100, 1280, 720, false}, true},
        {{2000, 100, 1200, 900, false}, true},    // on the second display
        {{2000, 100, 1600, 900, false}, false},   // wider than the display it is on
        {{100, 100, 1920, 1200, false}, false},   // taller than the display
        {{5000, 100, 800, 600, false}, false},    // on a display that has gone
        {{-900, -700, 800, 600, true}, false},    // above and left of every display
        {{-300, 100, 800, 600, false}, true},     // partly off the edge, its middle on screen
    };
    for (const Case& c : cases) {
        const std::optional<WindowState> fitted = fitToDisplays(c.saved, displays);
        EXPECT_EQ(fitted.has_value(), c.kept) << c.saved.x << "," << c.saved.y << " " << c.saved.width;
        if (fitted) {
            // A window that fits comes back unchanged; it is not moved or shrunk.
            EXPECT_EQ(*fitted, c.saved);
        }
    }
    EXPECT_FALSE(fitToDisplays({0, 0, 800, 600, false}, {}));
}

} // namespace kv
