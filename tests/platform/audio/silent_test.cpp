/*
 * Drives the silent audio with a hand-moved clock and a task queue, so that channel ends can be
 * checked without sound or waiting. Time passes only through advance, tick posts the callbacks of
 * channels that have run out, and runPending delivers them into ended, so the tests take these
 * steps in that order.
 */
#include "platform/app/TaskQueue.h"
#include "platform/audio/SilentAudio.h"
#include "platform/core/Clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace kv {
namespace {

Pcm ofMs(int ms) {
    Pcm pcm;
    // At 1000 samples a second one sample lasts a millisecond, so ofMs(100) holds 100 samples.
    pcm.rate = 1000;
    pcm.samples.assign(ms, 100);
    return pcm;
}

struct SilentFixture : ::testing::Test {
    VirtualClock clock{0};
    TaskQueue queue;
    SilentAudio audio{clock, [this](std::function<void()> task) { queue.post(std::move(task)); }, 2};
    std::vector<ChannelId> ended;
    Audio::Finished record = [this](ChannelId id) { ended.push_back(id); };
};

TEST_F(SilentFixture, ChannelsRunOutAndEndAfterTheSoundsDurationThroughTheQueue) {
    SoundId shortOne = audio.load(ofMs(100)), longOne = audio.load(ofMs(300));
    auto a = audio.play(longOne, 1, record);
    auto b = audio.play(shortOne, 1, record);
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b);
    EXPECT_FALSE(audio.play(shortOne, 1, record)) << "both channels are busy";

    clock.advance(100);
    audio.tick();
    EXPECT_TRUE(ended.empty()) << "ends arrive only through the queue";
    queue.runPending();
    EXPECT_EQ(ended, std::vector<ChannelId>{*b});

    // The freed channel is reused under a new id.
    auto c = audio.play(shortOne, 1, record);
    ASSERT_TRUE(c);
    EXPECT_GT(*c, *b);
    // At 300 both channels are over: a began at 0 and c at 100. One tick ends them both, a first,
    // although c had already run out at 200.
    clock.advance(200);
    audio.tick();
    queue.runPending();
    EXPECT_EQ(ended, (std::vector<ChannelId>{*b, *a, *c}));
}

TEST_F(SilentFixture, StopSilencesTheEndEvenWhenItIsAlreadyOnItsWay) {
    SoundId s = audio.load(ofMs(50));
    auto a = audio.play(s, 0.3, record);
    auto b = audio.play(s, 0.3, record);
    audio.setVolume(*a, 0.8);
    EXPECT_EQ(audio.volume(*a), 0.8);
    EXPECT_EQ(audio.volume(*b), 0.3);
    audio.stop(*b);
    EXPECT_FALSE(audio.volume(*b));
    clock.advance(50);
    audio.tick();
    audio.stop(*a); // posted already, stopped before it ran
    queue.runPending();
    EXPECT_TRUE(ended.empty());
    EXPECT_FALSE(audio.play(-1, 1, record));
}

} // namespace
} // namespace kv
