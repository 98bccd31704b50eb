/*
 * Drives a real but headless App by pushing made-up SDL events and then calling step, which
 * delivers them to a Recorder whose counters and lists are compared. Pushing an event does nothing
 * by itself; the checks must follow a step or run. Posted tasks, callbacks and the frame all run
 * inside that call, so order can be tested as well as number. The fixture's window is 320 by 200,
 * and the touch coordinates below are worked out from that. The last test needs no window.
 */
#include "platform/app/App.h"
#include "platform/app/Language.h"
#include "platform/app/TestEvents.h"
#include "platform/display/GlRenderer.h"
#include "platform/display/Image.h"
#include "platform/display/Root.h"
#include "platform/services/DesktopDialogs.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace kv {

namespace ev = testevents;

namespace {

// Notes what App delivers. Frames, keys, texts and resizes stay out of calls, so comparing calls
// shows just how touches and lifecycle changes are interleaved.
struct Recorder : AppListener {
    int frames = 0, activates = 0, deactivates = 0, quits = 0;
    std::vector<std::string> calls;  // lifecycle and touch calls in arrival order
    std::vector<TouchEvent> touches;
    std::vector<std::string> texts, keys;
    std::vector<PixelSize> resizes;
    // Optional hook. It runs after frames is raised, so it sees 1 during the first frame, and it
    // may throw or call quit.
    std::function<void()> frame;

    void onFrame() override {
        ++frames;
        if (frame) frame();
    }
    void onTouch(const TouchEvent& touch) override {
        touches.push_back(touch);
        calls.push_back("touch");
    }
    void onText(std::string_view text) override { texts.emplace_back(text); }
    void onKey(std::string_view name) override { keys.emplace_back(name); }
    void onActivate() override {
        ++activates;
        calls.push_back("activate");
    }
    void onDeactivate() override {
        ++deactivates;
        calls.push_back("deactivate");
    }
    void onResize(int w, int h) override { resizes.push_back({w, h}); }
    void onQuit() override { ++quits; }
};

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppOptions options;
        options.headless = true;
        options.width = 320;
        options.height = 200;
        std::string error;
        bool opened = app.open(options, error);
        KV_REQUIRE_COMPONENT(opened, "SDL video with a GL ES context: " + error);
        app.step(idle);  // whatever SDL itself queued at start-up
    }

    App app;
    // Takes the start-up step in place of rec, so the Recorder is still empty when a test begins.
    AppListener idle;
    Recorder rec;
};

// An exception_ptr can't be read directly, so it is thrown again and caught by type. Anything
// outside std::exception, such as a thrown int, gets a fixed text that the error handler test
// compares against.
std::string message(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "not a std::exception";
    }
}

} // namespace

TEST_F(AppTest, OpensHeadlessGlesWindowAndRunsOneFramePerStep) {
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(app.glVersion().rfind("OpenGL ES", 0), 0u) << app.glVersion();
    EXPECT_EQ(app.drawableSize(), (PixelSize{320, 200}));
    EXPECT_FALSE(app.vsync());
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(app.step(rec));
        EXPECT_EQ(rec.frames, i);
    }
    std::string error;
    // A second open is refused with a reason and leaves the first window open.
    EXPECT_FALSE(app.open(AppOptions{}, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(app.isOpen());

    // Headless, the window is the whole screen of a 96 dpi device on every machine.
    DisplayInfo screen = app.display();
    EXPECT_EQ(screen.width, 320);
    EXPECT_EQ(screen.height, 200);
    EXPECT_FLOAT_EQ(screen.dpi, 96);
    EXPECT_FALSE(screen.dpiKnown);
}

TEST_F(AppTest, ExceptionsReachTheHandlerAndTheLoopGoesOn) {
    std::vector<std::string> caught;
    // On the third error the handler throws too, and that must not escape from step either.
    app.setErrorHandler([&](std::exception_ptr error) {
        caught.push_back(message(error));
        if (caught.back() == "not a std::exception") throw std::runtime_error("handler fails too");
    });
    // Step 1 runs the throwing task and then the throwing frame, step 2 throws an int, and step 3
    // passes. The count is raised before the hook throws, so all three frames are counted.
    rec.frame = [&] {
        if (rec.frames == 1) throw std::runtime_error("frame failed");
        if (rec.frames == 2) throw 42;
    };
    app.tasks().post([] { throw std::runtime_error("task failed"); });
    bool laterTaskRan = false;
    app.tasks().post([&] { laterTaskRan = true; });
    EXPECT_TRUE(app.step(rec));
    EXPECT_TRUE(app.step(rec));
    EXPECT_TRUE(app.step(rec));
    EXPECT_EQ(rec.frames, 3);
    EXPECT_TRUE(laterTaskRan);
    EXPECT_EQ(caught, (std::vector<std::string>{"task failed", "frame failed", "not a std::exception"}));

    app.setErrorHandler({});  // back to the log line
    rec.frame = [] { throw std::runtime_error("logged"); };
    // With no handler set, the exception still stays inside step, which goes on returning true.
    EXPECT_TRUE(app.step(rec));
}

TEST_F(AppTest, ActivationAndDeactivationArriveOnceEach) {
    // Leaving the front can be signalled by several events in a row. App has to remember which
    // state it last announced, so these five give one onDeactivate.
    ev::pushWindow(app, ev::Window::FocusLost);
    ev::pushWindow(app, ev::Window::FocusLost);
    ev::pushWindow(app, ev::Window::Minimized);
    ev::pushLifecycle(ev::Lifecycle::WillEnterBackground);
    ev::pushLifecycle(ev::Lifecycle::DidEnterBackground);
    app.step(rec);
    EXPECT_EQ(rec.deactivates, 1);
    EXPECT_EQ(rec.activates, 0);

    ev::pushLifecycle(ev::Lifecycle::DidEnterForeground);
    ev::pushWindow(app, ev::Window::Restored);
    ev::pushWindow(app, ev::Window::FocusGained);
    app.step(rec);
    EXPECT_EQ(rec.activates, 1);

    ev::pushWindow(app, ev::Window::FocusGained);  // already in front
    // Two real changes inside one step are both delivered; they are not merged because the end
    // state equals the start. Together with the earlier pair this makes four calls.
    ev::pushWindow(app, ev::Window::Minimized);
    ev::pushWindow(app, ev::Window::Restored);
    app.step(rec);
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"deactivate", "activate", "deactivate", "activate"}));
}

TEST_F(AppTest, MouseIsOneFingerWithItsOwnIdAndNoPressArrivesTwice) {
    ev::pushMouseMotion(app, 5, 5, false);  // hovering is no touch
    ev::pushMouseButton(app, true, 10, 20);
    // Finger positions are fractions of the window, so 10 / 320 is the click's own x of 10. The
    // final true marks the event as made from the mouse, and App drops it. Of the eight events
    // pushed here, three become touches.
    ev::pushFinger(TouchPhase::Begin, 0, 10 / 320.0f, 20 / 200.0f, true);  // SDL's copy of the click
    ev::pushMouseMotion(app, 30, 40, true);
    ev::pushFinger(TouchPhase::Move, 0, 30 / 320.0f, 40 / 200.0f, true);
    ev::pushMouseButton(app, false, 31, 41);
    ev::pushFinger(TouchPhase::End, 0, 31 / 320.0f, 41 / 200.0f, true);
    ev::pushMouseMotion(app, 50, 50, false);
    app.step(rec);
    ASSERT_EQ(rec.touches.size(), 3u);
    const TouchPhase phases[] = {TouchPhase::Begin, TouchPhase::Move, TouchPhase::End};
    const float xs[] = {10, 30, 31}, ys[] = {20, 40, 41};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rec.touches[i].id, kMouseTouchId);
        EXPECT_EQ(rec.touches[i].phase, phases[i]);
        EXPECT_FLOAT_EQ(rec.touches[i].x, xs[i]);
        EXPECT_FLOAT_EQ(rec.touches[i].y, ys[i]);
    }

    // Two fingers in drawable pixels, and the mouse events SDL makes of a touch are dropped.
    rec.touches.clear();
    // 0.5 of 320 is x 160 and 0.25 of 200 is y 50. Finger ids reach the listener unchanged, so 7
    // and 8 can be told apart.
    ev::pushFinger(TouchPhase::Begin, 7, 0.5f, 0.25f);
    // Here the final true marks a mouse event made from a touch. Three of the seven events are
    // such copies, which leaves four touches.
    ev::pushMouseButton(app, true, 160, 50, true);
    ev::pushFinger(TouchPhase::Begin, 8, 1.0f, 1.0f);
    ev::pushFinger(TouchPhase::Move, 7, 0.25f, 0.5f);
    ev::pushMouseMotion(app, 80, 100, true, true);
    ev::pushFinger(TouchPhase::End, 7, 0.25f, 0.5f);
    ev::pushMouseButton(app, false, 80, 100, true);
    app.step(rec);
    ASSERT_EQ(rec.touches.size(), 4u);
    EXPECT_EQ(rec.touches[0].id, 7);
    EXPECT_FLOAT_EQ(rec.touches[0].x, 160);
    EXPECT_FLOAT_EQ(rec.touches[0].y, 50);
    EXPECT_EQ(rec.touches[1].id, 8);
    EXPECT_FLOAT_EQ(rec.touches[1].x, 320);
    EXPECT_EQ(rec.touches[2].phase, TouchPhase::Move);
    EXPECT_FLOAT_EQ(rec.touches[2].x, 80);
    EXPECT_FLOAT_EQ(rec.touches[2].y, 100);
    EXPECT_EQ(rec.touches[3].phase, TouchPhase::End);
    EXPECT_EQ(rec.touches[3].id, 7);
}

TEST_F(AppTest, PressHeldWhenFocusIsLostEndsAfterTheDeactivation) {
    ev::pushMouseButton(app, true, 10, 20);
    // The press is still down when focus goes. The listener must hear of the deactivation first
    // and then get a single End at the press position, although a real release is also queued.
    ev::pushWindow(app, ev::Window::FocusLost);
    ev::pushMouseButton(app, false, 10, 20);  // the release the game must not see twice
    app.step(rec);
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"touch", "deactivate", "touch"}));
    ASSERT_EQ(rec.touches.size(), 2u);
    EXPECT_EQ(rec.touches[1].phase, TouchPhase::End);
    EXPECT_FLOAT_EQ(rec.touches[1].x, 10);
}

TEST_F(AppTest, TextAndKeys) {
    EXPECT_FALSE(app.textInputActive());
    ev::pushKey("Escape");
    // The second argument marks a key repeat. Repeats are dropped while text input is off and
    // delivered while it is on, so a held Backspace goes on deleting.
    ev::pushKey("Escape", true);  // held: one press outside typing
    ev::pushKey("Space");
    app.step(rec);
    EXPECT_EQ(rec.keys, (std::vector<std::string>{"Escape", "Space"}));

    app.startTextInput();
    EXPECT_TRUE(app.textInputActive());
    // The name arrives as one UTF-8 string, not cut up at the two-byte letter.
    ev::pushText("Zoë");
    ev::pushKey("Backspace");
    ev::pushKey("Backspace", true);
    app.step(rec);
    EXPECT_EQ(rec.texts, (std::vector<std::string>{"Zoë"}));
    // The keys list is not cleared between the two halves, so it also holds the first two presses.
    EXPECT_EQ(rec.keys, (std::vector<std::string>{"Escape", "Space", "Backspace", "Backspace"}));
    app.stopTextInput();
    EXPECT_FALSE(app.textInputActive());
}

TEST_F(AppTest, ResizeIsAnnouncedOnceInDrawablePixels) {
    ev::resizeWindow(app, 400, 300);
    app.step(rec);
    ASSERT_EQ(rec.resizes.size(), 1u);
    EXPECT_EQ(rec.resizes[0], (PixelSize{400, 300}));
    EXPECT_EQ(app.drawableSize(), (PixelSize{400, 300}));
    // Asking for the size the window already has must not reach onResize a second time.
    ev::resizeWindow(app, 400, 300);
    app.step(rec);
    EXPECT_EQ(rec.resizes.size(), 1u);
}

// A headless surface cannot grow, so the App gives the window a new one: the whole new size is
// drawn, with a texture that the GPU got before the resize.
TEST_F(AppTest, AHeadlessWindowResizedByTheGameDrawsAllOfItsNewSize) {
    GlRenderer renderer;
    Root root;
    // Four by four pixels of four bytes make the 64 bytes; all at 255 they are opaque white.
    auto white = std::make_shared<Image>(TextureRegion(Texture::fromPixels(4, 4, std::vector<uint8_t>(64, 255))));
    root.addChild(white);
    renderer.render(root, 320, 200);

    std::string error;
    ASSERT_TRUE(app.resizeWindow(640, 400, error)) << error;
    app.step(rec);
    ASSERT_EQ(rec.resizes, (std::vector<PixelSize>{{640, 400}}));
    EXPECT_EQ(app.drawableSize(), (PixelSize{640, 400}));

    // The image is 4 pixels wide, so a scale of 160 stretches it over the full 640.
    white->scaleX = 640 / 4.0;
    white->scaleY = 400 / 4.0;
    renderer.render(root, 640, 400);
    const std::vector<uint8_t> pixels = renderer.readPixels(640, 400);
    // The four corners are enough to show a surface still at its old size, since all but the first
    // lie outside 320 by 200.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{639, 0}, std::pair{0, 399}, std::pair{639, 399}}) {
        // Rows are packed without padding at four bytes a pixel: the last corner is (399 * 640 +
        // 639) * 4 = 1023996, the final pixel of 1024000 bytes.
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * 640 + static_cast<size_t>(x)) * 4];
        EXPECT_EQ(p[0] + p[1] + p[2], 3 * 255) << x << "," << y;
    }
}

TEST_F(AppTest, FullScreenIsAskedForAndLeftAgainKeepingTheWindowedState) {
    const WindowState windowed = app.windowState();
    EXPECT_FALSE(windowed.fullscreen);
    EXPECT_EQ(windowed.width, 320);
    app.setFullscreen(true);
    // The step lets App take in the window events that the change causes before the state is read.
    app.step(rec);
    EXPECT_TRUE(app.fullscreen());
    EXPECT_TRUE(app.windowState().fullscreen);
    // While full screen is on, the state still reports the windowed size, so a saved state can
    // restore it.
    EXPECT_EQ(app.windowState().width, 320) << "the size to come back to";
    app.setFullscreen(false);
    app.step(rec);
    EXPECT_FALSE(app.fullscreen());
}

TEST_F(AppTest, QuitEndsTheLoopWithoutAnotherFrame) {
    ev::pushQuit();
    // Events behind the quit in the same batch are discarded and no frame runs. Later steps keep
    // returning false without calling onQuit again.
    ev::pushKey("A");  // after the quit: not delivered
    EXPECT_FALSE(app.step(rec));
    EXPECT_EQ(rec.quits, 1);
    EXPECT_EQ(rec.frames, 0);
    EXPECT_TRUE(rec.keys.empty());
    EXPECT_FALSE(app.step(rec));
    EXPECT_EQ(rec.quits, 1);
}

TEST_F(AppTest, RunStepsUntilQuit) {
    rec.frame = [&] {
        // Ending the loop from the game's own code finishes after the current frame and does not
        // call onQuit, unlike a quit event.
        if (rec.frames == 3) app.quit();
    };
    app.run(rec);
    EXPECT_EQ(rec.frames, 3);
    EXPECT_EQ(rec.quits, 0);
}

TEST_F(AppTest, RunInTheBackgroundServesTasksFromOtherThreads) {
    ev::pushWindow(app, ev::Window::FocusLost);
    std::thread worker;
    rec.frame = [&] {
        // The worker starts in the first frame and posts once. The loop has to notice a task from
        // another thread while in the background, or run would not return.
        if (rec.frames == 1) worker = std::thread([&] { app.tasks().post([&] { app.quit(); }); });
    };
    app.run(rec);
    // Joined after run returns; by then the first frame has started the thread, so it can be
    // joined.
    worker.join();
    EXPECT_EQ(rec.deactivates, 1);
    // How many frames a background loop runs is left open, so just the first is required.
    EXPECT_GE(rec.frames, 1);
}

TEST_F(AppTest, DesktopDialogThatCannotBeShownCountsAsDismissed) {
    // With no display to show it on, the box fails; the game still gets its answer, later.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    DesktopDialogs dialogs(app);
    std::vector<int> answers;
    dialogs.show("Update Available", "There is no screen.", {"Later", "Update Now!"},
                 [&](int index) { answers.push_back(index); });
    // Even a failure is answered through a later step, so a caller is not called back from inside
    // show. Index 0 is the first button, "Later".
    EXPECT_TRUE(answers.empty());
    app.step(rec);
    EXPECT_EQ(answers, (std::vector<int>{0}));
}

TEST(Language, LocaleNamesGiveTheirLanguage) {
    // The language is the part before the first underscore, hyphen or dot, in lower case. It may
    // have three letters, as in fil. The names C and POSIX and an empty name carry no language and
    // give English.
    const std::pair<const char*, const char*> cases[] = {
        {"de_DE.UTF-8", "de"}, {"pt-BR", "pt"}, {"FR", "fr"}, {"es", "es"}, {"fil_PH", "fil"},
        {"C", "en"},           {"C.UTF-8", "en"}, {"POSIX", "en"}, {"", "en"},
    };
    for (auto [locale, language] : cases) EXPECT_EQ(languageOfLocale(locale), language) << locale;
    App app;  // the system's answer has the same shape, even before a window exists
    std::string system = app.systemLanguage();
    EXPECT_TRUE(system.size() == 2 || system.size() == 3) << system;
}

} // namespace kv
