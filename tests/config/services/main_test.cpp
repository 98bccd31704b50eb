/*
 * Runs the application root on the fixture's platform objects and checks when the game controller
 * is made and when the player is asked for a rating. startRoot() builds the platform, hands it to
 * Main and shows the first frame; after that turnRoot() delivers network results and queued
 * dialogs. The controller appears with the first announcement of the services or when the waiting
 * time is over, and later announcements must leave it alone. Main works on the stage and services
 * owned by the fixture, so it has to be destroyed before they are.
 */
#include "config/services/ServicesFixture.h"

#include "game/Main.h"
#include "platform/store/Store.h"
#include "support/RecordingServer.h"

#include <atomic>

namespace kv {
namespace {

using test::host;

// The application root on the facade of one run: it builds the controller once the services
// announce themselves, and offers the rating prompt.
struct Root : test::ServicesFixture {
    std::unique_ptr<Main> main;

    // A run of the game; `ratingAnswer` answers its first rating prompt.
    void startRoot(const std::string& ratingAnswer = "") {
        // The old root goes first, because stop() destroys the stage and the services it was
        // given.
        main.reset();
        stop();
        ServicesFixture::start(); // the platform's objects; the root makes its own facade
        // Must come before Main exists, since the prompt offered at start takes the next scripted
        // answer.
        if (!ratingAnswer.empty()) dialogs->answerNext(ratingAnswer);
        main = std::make_unique<Main>(*stage);
        // platform() hands out plain pointers to the current objects, so it is called anew for
        // each run, after they have been made.
        main->configureServices(platform(), config);
        main->firstFrame();
    }
    void TearDown() override {
        main.reset();
        ServicesFixture::TearDown();
    }
    // Unlike turn(), this leaves the fixture's own facade alone; the root has another one.
    void turnRoot() {
        http->poll();
        queue.runPending();
    }
    Logic& logic() { return *main->logic(); }
    // The dialogs object is made anew in each run, so this counts the prompts of the current run
    // only.
    size_t prompts() const {
        return static_cast<size_t>(std::count_if(dialogs->shown().begin(), dialogs->shown().end(),
                                                 [](const auto& d) { return d.title == "Rate Kelvora"; }));
    }
    // The end of a match of this length, 1600 ms after the death.
    void matchEndsWith(double length) {
        // showAd() is the way into the prompt after a match. The dialog goes through the task
        // queue, so it is turned once before anyone counts.
        logic().final_score = length;
        logic().showAd();
        turnRoot();
    }
    // The next displayed frame.
    void nextFrame() {
        clock.advance(1000.0 / 60);
        logic().gpu->frame();
    }
};

TEST_F(Root, StartUpWaitsForReadinessAndMakesOneControllerWhateverFollows) {
    KV_REQUIRE_COMPONENT(host().running(), "openssl s_server (the HTTPS file host)");
    useHost();
    test::TempDir scratch;
    Bitmap(3, 3, 0xffffffff).savePng(scratch.path() / "p.png");
    host().put("/qztgames/Icons/One.png", test::readFile(scratch.path() / "p.png"));
    host().put("/qztgames/Icons/Two.png", test::readFile(scratch.path() / "p.png"));
    host().put(test::kConfigFile, R"({"promoGames": ["One", "Two"]})");
    startRoot();
    EXPECT_EQ(main->logic(), nullptr) << "the configuration is still on its way";
    EXPECT_NE(main->loadScreen(), nullptr);
    int seen = 0;
    auto counting = EventSender::listener([&] { ++seen; });
    // Only the root's application is counted; the fixture's facade fetches the same files but
    // announces on an application of its own.
    main->app().onAdConfEvent.addListener(counting);
    // Real time limits the loop because the downloads are real. The virtual clock stands still
    // meanwhile, so the controller cannot come from an expired waiting time.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (seen < 2 && std::chrono::steady_clock::now() < until) {
        turnRoot();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(seen, 2) << "one announcement per promotion image";
    Logic* controller = main->logic();
    ASSERT_NE(controller, nullptr);
    EXPECT_NE(main->app().data, nullptr);
    // A further announcement, as a later fetch would cause, must find the same controller in
    // place.
    main->app().onAdConfEvent.dispatch();
    EXPECT_EQ(main->logic(), controller);
}

TEST_F(Root, ASlowFileHostHoldsTheLoadScreenOnlyAWhileAndItsLateAnswerDoesNoHarm) {
    std::atomic<bool> answer{false};
    // Holds the reply back until the case sets the flag, for 30 s at most, so the client sees a
    // host that accepts the request but does not answer.
    test::RecordingServer server([&answer](const test::RecordingServer::Request&) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!answer && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return test::RecordingServer::Reply{200, R"({"fullscreenAds": 0})"};
    });
    // Locals are destroyed in reverse order, so the flag is set before the server's destructor
    // runs, even when an ASSERT leaves the case early.
    struct Release {
        std::atomic<bool>& flag;
        ~Release() { flag = true; }
    } release{answer}; // before the server goes, whatever fails
    fileHostUrl = "http://127.0.0.1:" + std::to_string(server.port());
    startRoot();
    auto frame = [&](double ms) {
        clock.advance(ms);
        turnRoot();
        main->app().advance(clock.now());
    };
    // The three frames put the clock at 0, kStartWaitMs - 1 and kStartWaitMs after the start, so
    // the last single millisecond is what lets the game begin.
    frame(0);
    frame(Main::kStartWaitMs - 1);
    EXPECT_EQ(main->logic(), nullptr) << "still waiting for the configuration";
    EXPECT_NE(main->loadScreen(), nullptr);
    frame(1);
    Logic* controller = main->logic();
    ASSERT_NE(controller, nullptr) << "the game starts without the remote configuration";
    EXPECT_NE(main->app().data, nullptr);

    answer = true;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!main->utils().sAdConfigReady && std::chrono::steady_clock::now() < until) {
        frame(16);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(main->utils().sAdConfigReady);
    EXPECT_EQ(main->logic(), controller) << "the late announcement makes no second controller";
    EXPECT_EQ(main->utils().ads.sFullscreenAdStrategy, 0) << "the late configuration still applies";
}

TEST_F(Root, TheMatchPromptNeedsALengthAboveOneThousand) {
    startRoot();
    ASSERT_NE(main->logic(), nullptr);
    turnRoot();
    ASSERT_EQ(prompts(), 1u) << "offered at start";
    const auto& prompt = dialogs->shown().back();
    EXPECT_EQ(prompt.message,
              "Thank you so much for playing! Would you please rate our game in the Play Store? It would mean a lot to us!");
    EXPECT_EQ(prompt.buttons.back(), "Rate 5*!");
    EXPECT_FALSE(main->dont_show_rate) << "the scripted default is the later button";

    // A length of exactly 1000 adds no prompt, while 1001 does.
    matchEndsWith(1000);
    EXPECT_EQ(prompts(), 1u);
    matchEndsWith(1001);
    EXPECT_EQ(prompts(), 2u);
}

TEST_F(Root, NeverHoldsForTheRunOnlyAndRateHoldsForGood) {
    startRoot(DialogRatingService::kNeverLabel);
    turnRoot();
    EXPECT_TRUE(main->dont_show_rate);
    matchEndsWith(5000);
    EXPECT_EQ(prompts(), 1u) << "never: no prompt after a match in this run";

    // The data directory is the same as before, so a new prompt shows that "never" was not stored.
    startRoot("Rate 5*!");
    turnRoot();
    EXPECT_EQ(prompts(), 1u) << "the next run asks again";
    EXPECT_TRUE(main->dont_show_rate);
    EXPECT_EQ(logic().getSo("dshrb"), "1");
    // The root uses the fixture's rating service through platform(), so its state can be read here
    // directly.
    EXPECT_TRUE(rating->ratedThisVersion());
    EXPECT_EQ(urls.opened().back(), "market://details?id=x");
    nextFrame();
    EXPECT_EQ(Store::open(stage->dataDir, "game")->values().value("dshrb", ""), "1")
        << "the answer is on disk by the next frame";

    startRoot();
    turnRoot();
    matchEndsWith(5000);
    EXPECT_EQ(prompts(), 0u) << "rated: neither the start nor a match asks again";
}

} // namespace
} // namespace kv
