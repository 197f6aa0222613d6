/*
 * Exercises the audio manager, which plays clips on one channel per mixer group and keeps the
 * music and effects switches. Sounds go through Play or a one-shot to a channel's source, while
 * fades and end-of-clip callbacks advance with the time that the tests step. The switches take
 * another path: they select a mixer snapshot and are stored, without touching the sources. One
 * fixture boots with three channels; the other leaves booting to its tests, to cover a manager
 * without channels and calls made before any boot.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BootedServicesFixture.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "framework/audio/AudioManager.h"
#include "framework/core/services/Pallix.h"

using PXAudio::AudioManager;
using PXCore::Pallix;

namespace {

class AudioManagerTest : public testing_support::BootedServicesTest {
protected:
    void SetUp() override {
        BootedServicesTest::SetUp();
        Boot();
        manager = Pallix::Audio().audioManager();
        // A fatal failure here makes GoogleTest skip the test body, so the tests can use the
        // manager without a check.
        ASSERT_NE(manager, nullptr);
    }
    // Goes through channel 0 and its group, so it suits only a manager that has channels.
    engine::AudioMixer& Mixer() { return *manager->GetChannel(0).GetAudioMixerGroup()->mixer(); }

    AudioManager* manager = nullptr;
};

TEST_F(AudioManagerTest, OneChannelPerMixerGroupInTheMixersOrderThatSurvivesSceneLoads) {
    ASSERT_EQ(manager->channelCount(), 3);
    const std::vector<std::string> names{"Master Channel (0)", "Music Channel (1)", "SFX Channel (2)"};
    for (int i = 0; i < 3; ++i) {
        PXAudio::AudioChannel& channel = manager->GetChannel(i);
        EXPECT_EQ(channel.gameObject().name(), names[static_cast<std::size_t>(i)]);
        EXPECT_TRUE(channel.gameObject().scene()->isPersistent());
        ASSERT_TRUE(channel.GetAudioMixerGroup().has_value());
        EXPECT_EQ(channel.GetAudioMixerGroup()->index(), static_cast<std::size_t>(i));
        EXPECT_EQ(channel.GetAudioSource().outputAudioMixerGroup(), channel.GetAudioMixerGroup());
    }
    EXPECT_TRUE(manager->MusicEnabled());
    EXPECT_TRUE(manager->SFXEnabled());
    EXPECT_EQ(Mixer().currentSnapshot(), "All");
}

TEST_F(AudioManagerTest, UnforcedPlayWhilePlayingKeepsTheOldSoundAndNeverCallsTheNewCallback) {
    const auto first = Clip(1.0f, 1.0f, "first");
    const auto second = Clip(0.2f, 1.0f, "second");
    int firstCalls = 0, secondCalls = 0;
    // The fourth argument forces the play over a sound already running, and the fifth makes it
    // loop.
    manager->Play(first, AudioManager::CHANNEL_SFX, 0, true, false, [&] { ++firstCalls; });
    Step();
    manager->Play(second, AudioManager::CHANNEL_SFX, 0, false, false, [&] { ++secondCalls; });

    engine::AudioSource& source = manager->GetAudioSourceForChannel(AudioManager::CHANNEL_SFX);
    EXPECT_EQ(source.clip(), first.audioClip);
    EXPECT_TRUE(source.isPlaying());
    // Longer than both clips, so a timer wrongly started by the refused play would have fired by
    // now.
    StepSeconds(1.5f);
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 0);

    manager->Play(second, AudioManager::CHANNEL_SFX, 0, false, false, [&] { ++secondCalls; });
    EXPECT_EQ(source.clip(), second.audioClip) << "nothing plays any more, so the unforced play goes ahead";
}

TEST_F(AudioManagerTest, ALoopingClipCallsItsCallbackOnceOneClipLengthAfterTheStart) {
    const auto loop = Clip(0.5f, 0.8f);
    manager->GetChannel(AudioManager::CHANNEL_MUSIC).SetVolume(0.5f);
    int calls = 0;
    Pallix::PlayMusic(
        loop, 0, true, true, [&] { ++calls; }, AudioManager::CHANNEL_MUSIC, 1.25f);

    engine::AudioSource& source = manager->GetAudioSourceForChannel(AudioManager::CHANNEL_MUSIC);
    EXPECT_FLOAT_EQ(source.volume(), 0.8f * 0.5f) << "the clip's volume times the channel's base volume";
    EXPECT_FLOAT_EQ(source.pitch(), 1.25f);
    EXPECT_TRUE(source.loop());
    // The callback counts the clip's plain length: at pitch 1.25 the 0.5 second clip is through
    // after 0.4 seconds, yet nothing is called at 0.45. The call comes by 0.55.
    StepSeconds(0.45f);
    EXPECT_EQ(calls, 0);
    StepSeconds(0.1f);
    EXPECT_EQ(calls, 1);
    StepSeconds(2.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(source.isPlaying()) << "the loop goes on after the callback";
}

TEST_F(AudioManagerTest, AnEarlierTimerCallsTheCallbackTheChannelHoldsByThen) {
    int oldCalls = 0, newCalls = 0;
    manager->Play(Clip(0.3f), AudioManager::CHANNEL_SFX, 0, true, false, [&] { ++oldCalls; });
    StepSeconds(0.1f);
    // A new play replaces the channel's callback but leaves the older timer running. The first
    // timer is due at 0.3 seconds, so by 0.4 it has called the new callback; the second is due at
    // 0.1 + 1.0 = 1.1, which makes the second call.
    manager->Play(Clip(1.0f), AudioManager::CHANNEL_SFX, 0, true, false, [&] { ++newCalls; });
    StepSeconds(0.3f);
    EXPECT_EQ(oldCalls, 0);
    EXPECT_EQ(newCalls, 1) << "the first clip's timer fired with the newer callback";
    StepSeconds(1.0f);
    EXPECT_EQ(newCalls, 2);
}

TEST_F(AudioManagerTest, TheSwitchesSelectTheirSnapshotAtOnceAndAreStoredWithoutStoppingSounds) {
    struct Case {
        bool music, sfx;
        const char* snapshot;
    };
    manager->Play(Clip(5.0f), AudioManager::CHANNEL_MUSIC);
    // Starting from both on, each row flips exactly one switch, and the last row is back at both
    // on. No frame runs in between, so the changes must be immediate.
    for (const Case& c :
         {Case{false, true, "SFX"}, Case{false, false, "None"}, Case{true, false, "Music"}, Case{true, true, "All"}}) {
        SCOPED_TRACE(c.snapshot);
        manager->SetMusicEnabled(c.music);
        manager->SetSFXEnabled(c.sfx);
        EXPECT_EQ(Mixer().currentSnapshot(), c.snapshot);
        EXPECT_FALSE(Mixer().transitioning());
        // The default of -1 would show that nothing was stored, so a missing value can't be
        // mistaken for off, which is 0.
        EXPECT_EQ(Pallix::GetInt("MUSIC_ENABLED", -1), c.music ? 1 : 0);
        EXPECT_EQ(Pallix::GetInt("SFX_ENABLED", -1), c.sfx ? 1 : 0);
        // Switching music off changes the mixer snapshot and leaves the source running, so the
        // music is still in progress when it comes back.
        EXPECT_TRUE(manager->GetAudioSourceForChannel(AudioManager::CHANNEL_MUSIC).isPlaying());
    }
}

TEST_F(AudioManagerTest, MusicOffWithEffectsOnSelectsTheEffectsSnapshotAndStoresZero) {
    Pallix::Audio().SetMusicEnabled(false);
    EXPECT_EQ(Mixer().currentSnapshot(), "SFX");
    EXPECT_EQ(Pallix::GetInt("MUSIC_ENABLED", -1), 0);
    EXPECT_EQ(Pallix::GetInt("SFX_ENABLED", -1), 1);
    EXPECT_FALSE(Pallix::Audio().MusicEnabled());
    EXPECT_TRUE(Pallix::Audio().SFXEnabled());
}

TEST_F(AudioManagerTest, AnotherManagerReadsTheStoredSwitches) {
    Pallix::Audio().SetSFXEnabled(false);
    auto* again = Create("Audio again")->AddComponent<AudioManager>();
    // The stored switches have to be picked up here, and the new manager must not put the mixer
    // back to "All".
    again->Initialise(engine::Assets::Load<PXAudio::Interface::AudioInterface>("Audio/AudioConfig"));
    EXPECT_TRUE(again->MusicEnabled());
    EXPECT_FALSE(again->SFXEnabled());
    EXPECT_EQ(Mixer().currentSnapshot(), "Music");
}

TEST_F(AudioManagerTest, ChannelVolumeAtOnceOrOverGameTime) {
    engine::AudioSource& source = manager->GetAudioSourceForChannel(AudioManager::CHANNEL_SFX);
    Pallix::SetChannelVolume(AudioManager::CHANNEL_SFX, 0.5f);
    EXPECT_EQ(source.volume(), 0.5f);

    // Resets the source, so that the fade runs from 1.0 to 0.5: halfway it is 1.0 - 0.5 * 0.5 =
    // 0.75.
    source.SetVolume(1.0f);
    Pallix::SetChannelVolumeInTime(AudioManager::CHANNEL_SFX, 0.5f, 1.0f);
    StepSeconds(0.5f);
    EXPECT_NEAR(source.volume(), 0.75f, 0.01f);
    StepSeconds(0.5f);
    // The frame times may add up to slightly less than the full second, so one more frame makes
    // sure that the fade has ended.
    Step();
    EXPECT_EQ(source.volume(), 0.5f) << "the fade ends on its target exactly";
}

TEST_F(AudioManagerTest, ChannelsOutOfRangeAreErrorsForEverythingButPlayAndStop) {
    for (int channel : {-1, 3}) {
        SCOPED_TRACE(channel);
        EXPECT_THROW(manager->SetChannelVolumeInTime(channel, 0.5f, 1.0f), std::out_of_range);
        EXPECT_THROW(manager->SetLooping(channel, true), std::out_of_range);
        EXPECT_THROW(manager->GetChannel(channel), std::out_of_range);
        EXPECT_THROW(manager->GetAudioSourceForChannel(channel), std::out_of_range);
        EXPECT_THROW(manager->PauseChannel(channel), std::out_of_range);
        EXPECT_THROW(manager->UnpauseChannel(channel), std::out_of_range);
        // Stop ignores a bad index instead, and Play sends the sound to the origin, as a later
        // test checks.
        EXPECT_NO_THROW(manager->Stop(channel));
    }
}

TEST_F(AudioManagerTest, AFadedPauseSilencesThenPausesAndATimedUnpauseFadesBackToTheBaseVolume) {
    PXAudio::AudioChannel& channel = manager->GetChannel(AudioManager::CHANNEL_MUSIC);
    channel.SetVolume(0.8f);
    // Looped, because the test runs for 1.6 seconds and the one second clip would otherwise end by
    // itself and look paused.
    manager->Play(Clip(1.0f), AudioManager::CHANNEL_MUSIC, 0, true, true);
    engine::AudioSource& source = channel.GetAudioSource();
    ASSERT_FLOAT_EQ(source.volume(), 0.8f);

    manager->PauseChannel(AudioManager::CHANNEL_MUSIC, 0.5f);
    // The flag tells what was asked for and changes at once, while the source plays on until the
    // fade is done.
    EXPECT_TRUE(channel.GetChannelPaused());
    StepSeconds(0.25f);
    EXPECT_NEAR(source.volume(), 0.4f, 0.02f);
    EXPECT_TRUE(source.isPlaying());
    StepSeconds(0.3f);
    EXPECT_EQ(source.volume(), 0.0f);
    EXPECT_FALSE(source.isPlaying()) << "paused once silent";

    manager->UnpauseChannel(AudioManager::CHANNEL_MUSIC, 1.0f);
    EXPECT_FALSE(channel.GetChannelPaused());
    EXPECT_TRUE(source.isPlaying()) << "resumed at the start of the fade";
    StepSeconds(0.5f);
    EXPECT_NEAR(source.volume(), 0.4f, 0.02f);
    StepSeconds(0.55f);
    EXPECT_EQ(source.volume(), 0.8f);
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioManagerTest, ANewFadeReplacesTheRunningPauseFade) {
    PXAudio::AudioChannel& channel = manager->GetChannel(AudioManager::CHANNEL_MUSIC);
    manager->Play(Clip(3.0f), AudioManager::CHANNEL_MUSIC);
    engine::AudioSource& source = channel.GetAudioSource();
    channel.Pause(1.0f);
    StepSeconds(0.5f);
    channel.Unpause(0.5f);
    // Runs to two seconds after the pause, well past the point where the old fade would have
    // paused the source, but within the three second clip.
    StepSeconds(1.5f);
    EXPECT_EQ(source.volume(), 1.0f);
    EXPECT_TRUE(source.isPlaying()) << "the stopped pause fade never paused the source";
}

TEST_F(AudioManagerTest, ImmediatePauseAndUnpauseHoldAndResumeTheSource) {
    manager->Play(Clip(2.0f), AudioManager::CHANNEL_SFX);
    engine::AudioSource& source = manager->GetAudioSourceForChannel(AudioManager::CHANNEL_SFX);
    manager->PauseChannel(AudioManager::CHANNEL_SFX);
    EXPECT_FALSE(source.isPlaying());
    StepSeconds(0.5f);
    const float held = source.time();
    StepSeconds(0.5f);
    EXPECT_EQ(source.time(), held);
    manager->UnpauseChannel(AudioManager::CHANNEL_SFX);
    EXPECT_TRUE(source.isPlaying());
}

// Whatever mix of immediate and timed calls, the last one decides whether the source plays.
TEST_F(AudioManagerTest, TheLastPauseOrUnpauseWinsWhetherImmediateOrTimed) {
    struct Case {
        const char* what;
        // Zero means at once, without a fade; the same goes for the unpause time.
        float pauseTime;
        float unpauseTime;
    };
    const Case cases[] = {{"immediate pause, timed unpause", 0.0f, 0.5f},
                          {"timed pause, immediate unpause mid-fade", 1.0f, 0.0f},
                          {"timed pause, timed unpause", 0.5f, 0.5f}};
    PXAudio::AudioChannel& channel = manager->GetChannel(AudioManager::CHANNEL_MUSIC);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        manager->Play(Clip(10.0f), AudioManager::CHANNEL_MUSIC, 0, true, true);
        engine::AudioSource& source = channel.GetAudioSource();
        channel.Pause(c.pauseTime);
        // A quarter of a second falls inside both timed pause fades (1.0 and 0.5), so those are
        // interrupted. The wait after Unpause outlasts what was left of them.
        StepSeconds(0.25f);
        channel.Unpause(c.unpauseTime);
        StepSeconds(1.5f);
        EXPECT_FALSE(channel.GetChannelPaused());
        EXPECT_TRUE(source.isPlaying());
        EXPECT_EQ(source.volume(), 1.0f);
        channel.Stop();
    }
}

TEST_F(AudioManagerTest, PlaysOutOfRangeGoOnceToTheOriginAndOneShotsToTheirChannel) {
    const auto clip = Clip(1.0f, 0.5f);
    const std::size_t before = Voices();
    manager->Play(clip, 3);
    manager->Play(clip, AudioManager::CHANNEL_ONESHOT);
    manager->PlayOneShot(clip);
    EXPECT_EQ(Voices(), before + 3);
    EXPECT_FALSE(manager->GetAudioSourceForChannel(AudioManager::CHANNEL_SFX).isPlaying());

    PXAudio::AudioChannel& sfx = manager->GetChannel(AudioManager::CHANNEL_SFX);
    sfx.SetVolume(0.1f);
    Pallix::PlayOneShotSFX(clip, 1.0f, AudioManager::CHANNEL_SFX, 1.5f);
    // The one-shot's pitch lands on the channel's own source, not just on the new voice.
    EXPECT_FLOAT_EQ(sfx.GetAudioSource().pitch(), 1.5f);
    EXPECT_EQ(Voices(), before + 4);
    Pallix::StopSFX();
    // The count is read after a frame has run. The three earlier voices don't belong to the
    // effects channel, so stopping it leaves them.
    Step();
    EXPECT_EQ(Voices(), before + 3) << "the one-shot played on the effects channel and stopped with it";
}

TEST_F(AudioManagerTest, AReferenceWithoutAClipPlaysNothing) {
    const PXAudio::AudioClipReference empty;
    int calls = 0;
    const std::size_t before = Voices();
    // Covers channels that exist (0 and 2) and ones that don't (-1 and 7), as a real clip would
    // take different paths there.
    for (int channel : {-1, 0, 2, 7}) {
        manager->Play(empty, channel, 0, true, false, [&] { ++calls; });
        manager->PlayOneShot(empty, channel);
    }
    StepSeconds(1.0f);
    EXPECT_EQ(Voices(), before);
    EXPECT_EQ(calls, 0);
}

// Doesn't boot in SetUp, so each test decides whether and how the services start.
class UnconfiguredAudioTest : public testing_support::BootedServicesTest {};

TEST_F(UnconfiguredAudioTest, WithoutAConfigurationEveryChannelPlaysOnceAtTheOrigin) {
    Boot("");
    AudioManager* manager = Pallix::Audio().audioManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->channelCount(), 0);
    EXPECT_EQ(Pallix::Audio().AudioSoundList(), nullptr);
    const auto clip = Clip(0.5f);
    const std::size_t before = Voices();
    // Channels 0 to 2 exist in a configured manager; here they are out of range like the rest. An
    // unforced play therefore never finds its channel busy, and all five start a voice.
    const std::vector<int> channels{-1, 0, 1, 2, 5};
    for (int channel : channels) manager->Play(clip, channel, 0, false);
    EXPECT_EQ(Voices(), before + channels.size());
    StepSeconds(0.6f);
    EXPECT_EQ(Voices(), before) << "fire-and-forget voices end with their clip";
    EXPECT_NO_THROW(manager->Stop(0));
    EXPECT_THROW(manager->SetChannelVolumeInTime(0, 1.0f, 0.0f), std::out_of_range);
    // Works without any channel, and the choice is still stored.
    EXPECT_NO_THROW(manager->SetMusicEnabled(false));
    EXPECT_EQ(Pallix::GetInt("MUSIC_ENABLED", -1), 0);
}

TEST_F(UnconfiguredAudioTest, TheFacadeBeforeTheBootstrapIsAProgrammingError) {
    // Boot was not called. The haptics call shows that the rule covers more of the facade than
    // audio.
    EXPECT_THROW(Pallix::PlaySFX(Clip(0.1f)), std::logic_error);
    EXPECT_THROW(Pallix::TriggerHaptics(PXHaptics::HapticType::LIGHT), std::logic_error);
}

}  // namespace
