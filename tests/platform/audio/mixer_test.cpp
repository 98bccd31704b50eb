/*
 * Checks sound playback through the SDL mixer and the silent replacement used without a device.
 * The mixer reports the end of a sound from its own thread, by handing a task to the function
 * given to openMixerAudio. The fixture puts that task in a TaskQueue, and the game's callback runs
 * when the test thread calls runPending. Loading gives a sound id, playing gives a channel id, and
 * the callback receives that channel id.
 */
#include "platform/app/TaskQueue.h"
#include "platform/audio/MixerAudio.h"
#include "platform/audio/SilentAudio.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace kv {
namespace {

// Makes a sine wave of seconds times rate samples. The height of 8000 stays well inside the 16-bit
// limit of 32767.
Pcm tone(double seconds) {
    Pcm pcm;
    int n = static_cast<int>(seconds * pcm.rate);
    for (int i = 0; i < n; ++i) pcm.samples.push_back(static_cast<int16_t>(8000 * std::sin(i * 0.05)));
    return pcm;
}

// The mixer reports ends from its own thread: here every report is counted as it is posted,
// while the game's side must only ever run inside runPending on this thread.
struct MixerFixture : ::testing::Test {
    void SetUp() override {
        std::string error;
        audio = openMixerAudio(
            [this](std::function<void()> task) {
                // This function can be called from either thread, so the counter is atomic, and it
                // counts just the calls from outside the test thread.
                if (std::this_thread::get_id() != main) ++foreignPosts;
                queue.post(std::move(task));
            },
            4, error);
        KV_REQUIRE_COMPONENT(audio != nullptr, "an SDL audio device (dummy driver): " + error);
    }

    // Runs the queue until `done` or five seconds have passed.
    template <class Done>
    bool pumpUntil(Done done) {
        // The time limit turns a missing report into a failed test instead of a hang. The
        // condition is checked once more at the end, so the result is false after a timeout.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            queue.runPending();
        }
        return done();
    }

    std::thread::id main = std::this_thread::get_id();
    std::atomic<int> foreignPosts{0};
    TaskQueue queue;
    // Declared last so that it is destroyed first: the mixer thread may still post into queue and
    // foreignPosts while the audio shuts down.
    std::unique_ptr<Audio> audio;
};

TEST_F(MixerFixture, EndsArriveFromTheMixerThreadButRunOnlyThroughTheQueue) {
    SoundId s = audio->load(tone(0.05));
    ASSERT_GE(s, 0);
    // A sound without samples is refused with -1, so usable ids start at 0.
    EXPECT_EQ(audio->load(Pcm{}), -1);
    int finished = 0;
    bool onMain = true;
    ChannelId reported = 0;
    auto channel = audio->play(s, 0.5, [&](ChannelId id) {
        ++finished;
        reported = id;
        onMain = onMain && std::this_thread::get_id() == main;
    });
    ASSERT_TRUE(channel);
    audio->setVolume(*channel, 0.25);

    // Waits without running the queue, so that the next check can show the callback was held back
    // after the report came in.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (foreignPosts == 0 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_GT(foreignPosts, 0) << "the mixer never reported the end";
    EXPECT_EQ(finished, 0) << "nothing ran before the queue did";
    queue.runPending();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(reported, *channel);
    EXPECT_TRUE(onMain);
}

TEST_F(MixerFixture, ChannelsRunOutAndAStoppedChannelNeverReports) {
    // Two seconds is long enough for all four channels to stay busy until the fifth play is
    // refused.
    SoundId s = audio->load(tone(2));
    int finished = 0;
    std::vector<ChannelId> ids;
    for (int i = 0; i < 4; ++i) {
        auto id = audio->play(s, 1, [&](ChannelId) { ++finished; });
        ASSERT_TRUE(id);
        ids.push_back(*id);
    }
    EXPECT_FALSE(audio->play(s, 1, [](ChannelId) {})) << "all four channels are busy";
    for (ChannelId id : ids) audio->stop(id);
    // A stopped channel is free again at once; its stale reports must not reach the new sound.
    SoundId shortOne = audio->load(tone(0.03));
    ChannelId fresh = 0;
    int freshEnds = 0;
    auto again = audio->play(shortOne, 1, [&](ChannelId id) {
        fresh = id;
        ++freshEnds;
    });
    ASSERT_TRUE(again);
    EXPECT_TRUE(pumpUntil([&] { return freshEnds > 0; }));
    // One more round gives a second report for the same sound the chance to show up before the
    // count is checked.
    queue.runPending();
    EXPECT_EQ(fresh, *again);
    EXPECT_EQ(freshEnds, 1);
    EXPECT_EQ(finished, 0);
}

TEST(OpenAudioTest, WithoutADeviceTheGamePlaysSilentlyAfterOneLogLine) {
    test::TempDir dir;
    log::setQuiet(true);
    log::setFile(dir.path() / "log.txt");
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied because the setenv below may invalidate the pointer that getenv returned.
    std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    VirtualClock clock;
    // The last argument says whether to try for a device. With true the driver name fails and the
    // silent player takes over; with false, as further down, it is chosen directly.
    auto audio = openAudio(clock, [](std::function<void()>) {}, true);
    if (old) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
    // The log file is let go before it is read, and the driver setting is already restored, so
    // later tests find both as they were.
    log::setFile({});
    log::setQuiet(false);

    EXPECT_NE(dynamic_cast<SilentAudio*>(audio.get()), nullptr);
    std::string text = test::readFile(dir.path() / "log.txt");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_NE(text.find("audio"), std::string::npos);
    // The silent player still gives out channels, so the game needs no special case for missing
    // sound.
    EXPECT_TRUE(audio->play(audio->load(tone(0.1)), 1, [](ChannelId) {}));

    auto headless = openAudio(clock, [](std::function<void()>) {}, false);
    EXPECT_NE(dynamic_cast<SilentAudio*>(headless.get()), nullptr);
}

} // namespace
} // namespace kv
