/*
 * Drives the effect manager, the music manager and the SoundSystem that holds both against a fake
 * audio device, whose records show what happened on each channel. Time moves by hand: run() feeds
 * frames to the SoundSystem, and fades are measured in that time, while audio.end() plays the part
 * of a sound running out. Checks compare three views: the device's records (volume, stopped, order
 * of starts), the managers' own accessors and the JSON from state(). Starting music silences the
 * effects already sounding, so the order in which a test starts its sounds matters.
 */
#include "sound/FakeAudio.h"
#include "sound/SoundSystem.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

using test::FakeAudio;

class SoundTest : public ::testing::Test {
protected:
    explicit SoundTest(int channels = 8) : audio(channels) {}

    // Frame time in steps of `ms`.
    void run(double totalMs, double ms = 50) {
        // The 1e-9 slack absorbs rounding in the summed steps, which could otherwise add a frame.
        // run(250) with the default step gives five frames, at t = 0, 50, 100, 150 and 200.
        for (double t = 0; t < totalMs - 1e-9; t += ms) sound.advance(ms);
    }
    FakeAudio::Play& play(ChannelId id) { return audio.plays.at(id); }
    // Dereferences without a check, so the music must hold a channel: call it once playback has
    // begun and before a fade out has ended.
    ChannelId musicChannel() { return *sound.mus.channel(); }

    // Declared before sound, which is built on it and destroyed first; the references below in
    // turn need sound to exist.
    FakeAudio audio;
    SoundSystem sound{audio, false, false};
    SoundManager& snd = sound.snd;
    MusicManager& mus = sound.mus;
    SoundBank& bank = sound.bank;
};

// --- effects

TEST_F(SoundTest, EffectPlaysAtFullVolumeAndItsRecordGoesWhenItEnds) {
    snd.playSound(bank.Click);
    snd.playSound(bank.Eat);
    ASSERT_EQ(audio.order.size(), 2u);
    EXPECT_EQ(play(1).sound, bank.Click.id);
    EXPECT_EQ(play(1).volume, snd._volume);
    EXPECT_EQ(snd._volume, 1.0);
    EXPECT_EQ(snd.playing(), 2);

    audio.end(1);
    EXPECT_EQ(snd.playing(), 1);
    // The ended Click leaves the playing list but stays in started, which is a log of starts.
    EXPECT_EQ(snd.state()["playing"], nlohmann::json::array({"Eat"}));
    EXPECT_EQ(snd.state()["started"], nlohmann::json::array({"Click", "Eat"}));
}

class FullDeviceTest : public SoundTest {
protected:
    FullDeviceTest() : SoundTest(2) {}
};

TEST_F(FullDeviceTest, NoFreeChannelRecordsNothing) {
    snd.playSound(bank.Eat);
    snd.playSound(bank.Eat);
    snd.playSound(bank.Boost);
    EXPECT_EQ(audio.order.size(), 2u);
    EXPECT_EQ(snd.playing(), 2);
    EXPECT_EQ(snd.state()["started"].size(), 2u);
}

TEST_F(SoundTest, StopAllSoundsStopsEveryChannel) {
    snd.playSound(bank.Click);
    snd.playSound(bank.Boost);
    snd.stopAllSounds();
    EXPECT_TRUE(play(1).stopped);
    EXPECT_TRUE(play(2).stopped);
    EXPECT_EQ(snd.playing(), 0);
}

TEST_F(SoundTest, MutingStopsEffectsIgnoresNewOnesAndUnmutingReplaysNothing) {
    snd.playSound(bank.Click);
    snd.setMuted(true);
    EXPECT_TRUE(play(1).stopped);
    // Dropped, not queued: the number of starts stays at one here and after unmuting.
    snd.playSound(bank.Eat);
    EXPECT_EQ(audio.order.size(), 1u);
    snd.setMuted(false);
    EXPECT_EQ(audio.order.size(), 1u);
    snd.playSound(bank.Eat);
    EXPECT_EQ(audio.order.size(), 2u);
}

// --- music

TEST_F(SoundTest, PlayLoopStopsEffectsAndFadesInLinearlyOverOneSecond) {
    // The Play button clicks first; the new music channel cuts the click short.
    snd.playSound(bank.Click);
    mus.playLoop(bank.MenuS());
    EXPECT_TRUE(play(1).stopped);
    EXPECT_EQ(snd.playing(), 0);
    ASSERT_TRUE(mus.isPlaying());
    ChannelId ch = musicChannel();
    EXPECT_EQ(play(ch).sound, bank.MenuS().id);
    EXPECT_EQ(play(ch).volume, 0);

    // Each pass covers a quarter of the one-second fade and so adds a quarter of the 0.5 maximum.
    // The manager's volume and the channel's must agree.
    for (double expected : {0.125, 0.25, 0.375, 0.5}) {
        run(250);
        EXPECT_NEAR(mus.volume(), expected, 1e-9);
        EXPECT_NEAR(play(ch).volume, expected, 1e-9);
    }
    run(1000);
    EXPECT_NEAR(mus.volume(), MusicManager::MAX_VOLUME, 1e-9);
}

TEST_F(SoundTest, PlayLoopOfTheCurrentTrackChangesNothing) {
    mus.playLoop(bank.MenuS());
    run(500);
    // Called halfway through the fade in. A restart would drop the volume to 0 here and leave it
    // at 0.25 after the next 500 ms, instead of 0.5.
    mus.playLoop(bank.MenuS());
    EXPECT_EQ(audio.order.size(), 1u);
    EXPECT_NEAR(mus.volume(), 0.25, 1e-9);
    run(500);
    EXPECT_NEAR(mus.volume(), 0.5, 1e-9);
}

TEST_F(SoundTest, StopFadesOutThenStopsAndForgetsTheChannel) {
    mus.playLoop(bank.MenuS());
    run(1000);
    ChannelId ch = musicChannel();
    mus.stop();
    // The track is forgotten at once, but the channel lives on until the fade ends, so isPlaying()
    // stays true meanwhile.
    EXPECT_EQ(mus.track(), nullptr);
    run(500);
    EXPECT_TRUE(mus.isPlaying());
    EXPECT_NEAR(play(ch).volume, 0.25, 1e-9);
    EXPECT_FALSE(play(ch).stopped);
    run(500);
    EXPECT_TRUE(play(ch).stopped);
    EXPECT_FALSE(mus.isPlaying());
    EXPECT_EQ(mus.state()["channel"], nullptr);
}

TEST_F(SoundTest, PlayLoopDuringTheFadeOutRevivesTheSameChannelAndKeepsLooping) {
    mus.playLoop(bank.MenuS());
    run(1000);
    ChannelId ch = musicChannel();
    mus.stop();
    // At 400 of 1000 ms the level has fallen from 0.5 to 0.3; the revival starts from 0, not from
    // there.
    run(400);
    mus.playLoop(bank.MenuS());
    EXPECT_EQ(musicChannel(), ch);
    EXPECT_EQ(audio.order.size(), 1u);
    EXPECT_EQ(play(ch).volume, 0);
    // Runs past the moment the abandoned fade out would have finished. Were it still active, its
    // completion would stop the revived channel.
    run(2000);
    EXPECT_FALSE(play(ch).stopped);
    EXPECT_NEAR(mus.volume(), 0.5, 1e-9);

    audio.end(ch);
    ASSERT_EQ(audio.order.size(), 2u);
    EXPECT_EQ(musicChannel(), audio.order[1]);
}

TEST_F(SoundTest, TheTrackLoopsByRestartingWithANewFadeInThatStopsEffects) {
    mus.playLoop(bank.MenuS());
    run(1000);
    ChannelId first = musicChannel();
    snd.playSound(bank.Eat);
    audio.end(first);
    ASSERT_EQ(audio.order.size(), 3u);
    ChannelId second = musicChannel();
    EXPECT_NE(second, first);
    EXPECT_EQ(play(second).sound, bank.MenuS().id);
    EXPECT_EQ(play(second).volume, 0);
    EXPECT_TRUE(play(audio.order[1]).stopped); // the effect
    run(500);
    EXPECT_NEAR(play(second).volume, 0.25, 1e-9);
    EXPECT_EQ(mus.state()["starts"], 2);
}

TEST_F(SoundTest, AnEndDuringTheFadeOutAfterStopDoesNotRestart) {
    mus.playLoop(bank.MenuS());
    ChannelId ch = musicChannel();
    mus.stop();
    // The track is already null when this end arrives, so there is nothing to loop; the second
    // that follows would expose a late restart.
    audio.end(ch);
    run(1000);
    EXPECT_EQ(audio.order.size(), 1u);
    EXPECT_FALSE(mus.isPlaying());
}

// A channel that ran out while fading can never report its end again: bringing the music back
// must start a fresh channel instead of keeping a silent one.
TEST_F(SoundTest, PlayLoopAfterTheFadingChannelRanOutStartsAFreshOne) {
    mus.playLoop(bank.MenuS());
    ChannelId ch = musicChannel();
    mus.stop();
    audio.end(ch);
    mus.playLoop(bank.MenuS());
    ASSERT_EQ(audio.order.size(), 2u);
    EXPECT_NE(musicChannel(), ch);
    EXPECT_TRUE(play(musicChannel()).live());
}

TEST_F(SoundTest, PlayLoopWhileMutedWaitsForUnmute) {
    mus.setMuted(true);
    mus.playLoop(bank.MenuS());
    EXPECT_EQ(mus.track(), &bank.MenuS());
    EXPECT_FALSE(mus.isPlaying());
    EXPECT_TRUE(audio.order.empty());
    mus.setMuted(false);
    ASSERT_TRUE(mus.isPlaying());
    EXPECT_EQ(play(musicChannel()).volume, 0);
    run(1000);
    EXPECT_NEAR(mus.volume(), 0.5, 1e-9);
}

TEST_F(SoundTest, MutingFadesOutAndKeepsTheTrack) {
    mus.playLoop(bank.MenuS());
    run(1000);
    ChannelId ch = musicChannel();

    // Unmuted again mid-fade: the same channel comes back.
    mus.setMuted(true);
    run(300);
    mus.setMuted(false);
    EXPECT_EQ(musicChannel(), ch);
    run(1000);

    // Unmuted after the fade ended: the track starts anew from its beginning.
    mus.setMuted(true);
    run(1000);
    EXPECT_TRUE(play(ch).stopped);
    EXPECT_FALSE(mus.isPlaying());
    // Unlike stop(), muting keeps the track after its channel is gone, which lets unmuting open a
    // new one.
    EXPECT_EQ(mus.track(), &bank.MenuS());
    mus.setMuted(false);
    ASSERT_EQ(audio.order.size(), 2u);
    EXPECT_EQ(musicChannel(), audio.order[1]);
}

// --- mute states of the application

TEST(SoundSystemTest, StartsWithTheStoredMuteFlags) {
    FakeAudio audio;
    SoundSystem sound(audio, true, false);
    EXPECT_TRUE(sound.snd.muted());
    EXPECT_FALSE(sound.mus.muted());
    SoundSystem quiet(audio, false, true);
    EXPECT_FALSE(quiet.snd.muted());
    EXPECT_TRUE(quiet.mus.muted());
}

TEST_F(SoundTest, BackgroundMutesBothAndReturnRestoresWhatWasUnmuted) {
    mus.playLoop(bank.MenuS());
    run(1000);
    snd.playSound(bank.Eat);
    ChannelId ch = musicChannel();
    sound.deactivate();
    sound.deactivate(); // repeated signal: nothing more is remembered
    EXPECT_TRUE(snd.muted());
    EXPECT_TRUE(mus.muted());
    EXPECT_TRUE(play(audio.order[1]).stopped);
    // A full second lets the fade out end, so the return has to open a new channel rather than
    // revive this one.
    run(1000);
    EXPECT_TRUE(play(ch).stopped);

    // Had the second deactivate() saved the flags anew, it would have found both muted, and this
    // call would unmute neither.
    sound.activate();
    EXPECT_FALSE(snd.muted());
    EXPECT_FALSE(mus.muted());
    EXPECT_TRUE(mus.isPlaying());
}

// Restoring applies just to what deactivate() itself muted, so flags set from the start survive
// activate() with or without a background before it.
TEST(SoundSystemTest, ReturnKeepsWhatTheSettingsMuted) {
    FakeAudio audio;
    SoundSystem sound(audio, true, true);
    sound.activate(); // a return with no background before it
    EXPECT_TRUE(sound.snd.muted());
    sound.deactivate();
    sound.activate();
    EXPECT_TRUE(sound.snd.muted());
    EXPECT_TRUE(sound.mus.muted());
}

TEST_F(SoundTest, StateTellsWhatAPlayerHears) {
    snd.playSound(bank.Click);
    mus.playLoop(bank.MenuS());
    snd.playSound(bank.Boost);
    run(500);
    nlohmann::json state = sound.state();
    // Click is listed although the music cut it short: the log tells what began, not what was
    // heard to its end.
    EXPECT_EQ(state["sounds"]["started"], nlohmann::json::array({"Click", "Boost"}));
    EXPECT_EQ(state["music"]["track"], "MenuS");
    EXPECT_EQ(state["music"]["channel"], musicChannel());
    EXPECT_NEAR(state["music"]["volume"].get<double>(), 0.25, 1e-9);
    mus.stop();
    run(1000);
    EXPECT_EQ(sound.state()["music"]["track"], nullptr);
    EXPECT_EQ(sound.state()["music"]["channel"], nullptr);
}

} // namespace
} // namespace kv
