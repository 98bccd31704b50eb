/*
 * Checks that SoundBank gives each sound the right length and synthesises samples only for a
 * device that plays them. The real sources are compared with their own samples; the other tests
 * use made-up sources and the counter `made`. With SilentAudio the lengths are enough and `made`
 * stays 0, while FakeAudio makes the bank synthesise all four.
 */
#include "platform/app/TaskQueue.h"
#include "platform/audio/SilentAudio.h"
#include "platform/core/Clock.h"
#include "sound/FakeAudio.h"
#include "sound/SoundBank.h"

#include <gtest/gtest.h>

#include <vector>

namespace kv {
namespace {

// The known lengths are what the synth really makes, sample for sample.
TEST(SoundBankTest, EachSourcesLengthIsThatOfItsSamples) {
    for (const SoundSource& source : soundSources()) {
        SCOPED_TRACE(source.name);
        EXPECT_EQ(source.durationMs, source.make().durationMs());
    }
}

// Sources of made-up lengths, shortest first, that count how often they are synthesised.
int made = 0;
// At a rate of 1000, one sample lasts one millisecond, so 40 samples make 40 ms.
Pcm ofMs(int ms) {
    ++made;
    Pcm pcm;
    pcm.rate = 1000;
    pcm.samples.assign(ms, 100);
    return pcm;
}
const std::array<SoundSource, 4> counted = {{
    {"Click", [] { return ofMs(40); }, 40},
    {"Boost", [] { return ofMs(120); }, 120},
    {"Eat", [] { return ofMs(500); }, 500},
    {"MenuS", [] { return ofMs(2000); }, 2000},
}};

// The counter is shared by the tests, so it goes back to 0 before each one.
struct SoundBankFixture : ::testing::Test {
    void SetUp() override { made = 0; }
};

TEST_F(SoundBankFixture, ASilentDeviceGetsEachLengthAndNothingIsSynthesised) {
    VirtualClock clock{0};
    TaskQueue queue;
    SilentAudio audio{clock, [&](std::function<void()> task) { queue.post(std::move(task)); }, 8};
    SoundBank bank(audio, counted);
    const Sound* sounds[] = {&bank.Click, &bank.Boost, &bank.Eat, &bank.MenuS()};
    EXPECT_EQ(made, 0);

    std::vector<const Sound*> ended;
    for (const Sound* sound : sounds) {
        ASSERT_GE(sound->id, 0) << sound->name;
        ASSERT_TRUE(audio.play(sound->id, 1, [&ended, sound](ChannelId) { ended.push_back(sound); }));
    }
    for (const SoundSource& source : counted) {
        // All four sounds start at time 0, so this moves the clock to 1 ms before the source's
        // end: 39 for Click, then from 40 on by 79 to 119 for Boost. By then only the earlier
        // sources may have ended, which is why the table must stay sorted by length.
        clock.advance(source.durationMs - 1 - clock.now());
        audio.tick();
        queue.runPending();
        EXPECT_EQ(ended.size(), static_cast<size_t>(&source - counted.data())) << source.name << " ended early";
        clock.advance(1);
        audio.tick();
        queue.runPending();
        ASSERT_FALSE(ended.empty());
        EXPECT_EQ(ended.back()->name, source.name) << "ends at its length";
    }
    EXPECT_EQ(bank.MenuS().id, sounds[3]->id) << "the music is loaded once";
    EXPECT_EQ(made, 0);
}

TEST_F(SoundBankFixture, ADeviceThatPlaysGetsEverySoundsSamples) {
    test::FakeAudio audio;
    SoundBank bank(audio, counted);
    // FakeAudio numbers sounds from 0 as they are loaded, so 2 means that Eat came third, and 3
    // that the music came last.
    EXPECT_EQ(bank.Eat.id, 2);
    EXPECT_EQ(bank.MenuS().id, 3);
    EXPECT_EQ(bank.MenuS().id, 3) << "the music is loaded once";
    EXPECT_EQ(made, 4);
}

} // namespace
} // namespace kv
