/*
 * Drives AudioPlayer against the null audio backend, where sound time moves with calls to
 * Audio::Update, so positions and end times can be checked closely without a sound device. The
 * fixture starts the global Audio service in Null mode before a test and shuts it down afterwards,
 * and Advance is how its tests let time pass. Players create voices in the shared backend, so the
 * tests look at both sides: the player's own state, and the gain, pause state and voice count that
 * the backend reports. The last test stays outside the fixture because it needs audio to be off.
 */
#include "engine/audio/AudioPlayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"

namespace engine {
namespace {

constexpr std::uint64_t RATE = NullAudioBackend::OUTPUT_RATE;

// Uses 1000 samples per second so that lengths turn into simple counts: 0.2 s is 200 samples. The
// samples all hold the same value because the tests check timing and gain, not sound content.
std::shared_ptr<AudioClip> Clip(float seconds, const char* name = "tone") {
    constexpr int frequency = 1000;
    return AudioClip::FromSamples(name, 1, frequency,
                                  std::vector<std::int16_t>(static_cast<std::size_t>(seconds * frequency), 100));
}

class AudioPlayerTest : public ::testing::Test {
protected:
    // Audio is reached through static functions, so its state would outlive a test without the
    // matching shutdown in TearDown.
    void SetUp() override { Audio::Init(AudioMode::Null); }
    void TearDown() override { Audio::Shutdown(); }

    // Advances audio time in steps, like frames would.
    static void Advance(double seconds, int steps = 1) {
        for (int i = 0; i < steps; ++i) {
            // The total stays the same whatever the step count: Advance(0.5, 30) makes 30 updates
            // of about 0.0167 s. Each step is rounded to float, so positions are compared with a
            // tolerance.
            Audio::Update(static_cast<float>(seconds / steps));
        }
    }

    static AudioBackend& Backend() { return Audio::Backend(); }
};

TEST_F(AudioPlayerTest, PlaysForTheClipLengthThenStopsAndRewinds) {
    AudioPlayer player;
    player.SetClip(Clip(1.0f));
    EXPECT_FALSE(player.isPlaying());
    player.Play();
    EXPECT_TRUE(player.isPlaying());

    Advance(0.5, 30);
    EXPECT_NEAR(player.time(), 0.5f, 1e-4f);
    // 0.5 + 0.49 leaves the 1 s clip 0.01 s short of its end, and the next 0.02 s carries it past,
    // which pins the end to a 20 ms window.
    Advance(0.49);
    EXPECT_TRUE(player.isPlaying());
    Advance(0.02);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(player.time(), 0.0f);
    // The backend clock adds up the updates, 0.5 + 0.49 + 0.02, and does not rewind with the clip.
    EXPECT_NEAR(Backend().clock(), 1.01, 1e-4);
}

TEST_F(AudioPlayerTest, PitchScalesPlaybackSpeed) {
    // Each pair is a pitch and the time a 1 s clip then lasts: 1 / 2.0 = 0.5 s and 1 / 0.5 = 2 s.
    const std::pair<float, double> cases[] = {{2.0f, 0.5}, {0.5f, 2.0}};
    for (const auto& [pitch, lasts] : cases) {
        SCOPED_TRACE(pitch);
        AudioPlayer player;
        player.SetClip(Clip(1.0f));
        player.SetPitch(pitch);
        player.Play();
        Advance(lasts / 2);
        // time() is a position in the clip, not elapsed time: at pitch 2, 0.25 s of updates
        // already reach 0.5 s.
        EXPECT_NEAR(player.time(), 0.5f, 1e-4f);
        Advance(lasts / 2 - 0.01);
        EXPECT_TRUE(player.isPlaying());
        Advance(0.02);
        EXPECT_FALSE(player.isPlaying());
    }
}

TEST_F(AudioPlayerTest, DelayedPlayCountsTheDelayFirst) {
    AudioPlayer samples;
    samples.SetClip(Clip(1.0f));
    // Play takes its delay in samples at the output rate, not at the clip's own rate, so this has
    // to match PlayDelayed(0.5f) below.
    samples.Play(RATE / 2);  // half a second at the output rate
    AudioPlayer seconds;
    seconds.SetClip(Clip(1.0f));
    seconds.PlayDelayed(0.5f);

    for (AudioPlayer* player : {&samples, &seconds}) {
        EXPECT_TRUE(player->isPlaying()) << "a scheduled sound already counts as playing";
        EXPECT_EQ(player->time(), 0.0f);
    }
    Advance(0.4);
    EXPECT_EQ(samples.time(), 0.0f);
    Advance(0.35);  // 0.25 s past the start
    for (AudioPlayer* player : {&samples, &seconds}) {
        EXPECT_NEAR(player->time(), 0.25f, 1e-4f);
    }
    // The updates now add up to 0.4 + 0.35 + 0.74 = 1.49 s, just short of the 0.5 s delay plus the
    // 1 s clip.
    Advance(0.74);
    EXPECT_TRUE(samples.isPlaying());
    Advance(0.02);
    EXPECT_FALSE(samples.isPlaying());
    EXPECT_FALSE(seconds.isPlaying());
}

TEST_F(AudioPlayerTest, PauseHoldsThePositionAndTheDelay) {
    AudioPlayer playing;
    playing.SetClip(Clip(1.0f));
    playing.Play();
    Advance(0.3);
    AudioPlayer waiting;
    waiting.SetClip(Clip(1.0f));
    waiting.PlayDelayed(0.2f);
    Advance(0.1);

    // At this point one sound has run 0.3 + 0.1 = 0.4 s, and the other has used 0.1 s of its 0.2 s
    // delay.
    playing.Pause();
    waiting.Pause();
    EXPECT_FALSE(playing.isPlaying());
    EXPECT_FALSE(waiting.isPlaying());
    // Longer than either clip, so a pause that let time through would show as a moved or finished
    // sound.
    Advance(5.0);
    EXPECT_NEAR(playing.time(), 0.4f, 1e-4f);
    EXPECT_EQ(waiting.time(), 0.0f);

    playing.UnPause();
    waiting.UnPause();
    EXPECT_TRUE(playing.isPlaying());
    Advance(0.15);  // the waiting one had 0.1 s of delay left
    EXPECT_NEAR(playing.time(), 0.55f, 1e-4f);
    EXPECT_NEAR(waiting.time(), 0.05f, 1e-4f);
    // Brings the first sound to 0.55 + 0.44 = 0.99 s. The second is then at 0.49 s and still has
    // about half its clip left when the first one ends.
    Advance(0.44);
    EXPECT_TRUE(playing.isPlaying());
    Advance(0.02);
    EXPECT_FALSE(playing.isPlaying());
    EXPECT_TRUE(waiting.isPlaying());
}

TEST_F(AudioPlayerTest, LoopingNeverStopsAndWraps) {
    AudioPlayer player;
    player.SetClip(Clip(1.0f));
    player.SetLoop(true);
    player.Play();
    // 3.5 s over a 1 s clip is three whole passes and half of a fourth, hence the position of 0.5
    // s.
    Advance(3.5, 10);
    EXPECT_TRUE(player.isPlaying());
    EXPECT_NEAR(player.time(), 0.5f, 1e-3f);

    player.SetLoop(false);
    Advance(0.49);
    EXPECT_TRUE(player.isPlaying());
    Advance(0.02);
    EXPECT_FALSE(player.isPlaying()) << "switching looping off lets the current pass end";
}

TEST_F(AudioPlayerTest, OneShotPlaysOverTheMainSoundOnItsOwnVoice) {
    AudioPlayer player;
    player.SetClip(Clip(1.0f));
    player.SetVolume(0.8f);
    player.Play();
    Advance(0.1);
    player.PlayOneShot(Clip(0.2f, "blip"), 0.5f);

    ASSERT_EQ(player.oneShotVoices().size(), 1u);
    // The id is copied because the checks further down ask the backend about this voice after it
    // has been freed.
    const VoiceId shot = player.oneShotVoices().front();
    EXPECT_TRUE(Backend().IsPlaying(shot));
    // The gain of a one-shot is the player's volume times its own scale: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(Backend().Gain(shot), 0.4f);
    EXPECT_NEAR(player.time(), 0.1f, 1e-4f) << "the main sound is not restarted";

    Advance(0.25);
    EXPECT_FALSE(Backend().HasVoice(shot)) << "a finished one-shot frees its voice";
    EXPECT_TRUE(player.isPlaying());
    // The voice that remains is the main sound's, now at 0.35 s of its 1 s.
    EXPECT_EQ(Backend().voiceCount(), 1u);
}

TEST_F(AudioPlayerTest, StopAndPauseReachOneShotsToo) {
    AudioPlayer player;
    player.SetClip(Clip(1.0f));
    player.Play();
    player.PlayOneShot(Clip(1.0f, "blip"));
    const VoiceId shot = player.oneShotVoices().front();

    player.Pause();
    EXPECT_TRUE(Backend().IsPaused(shot));
    player.UnPause();
    EXPECT_TRUE(Backend().IsPlaying(shot));
    player.Stop();
    EXPECT_FALSE(player.isPlaying());
    // The voice is looked up after one more update, so the test asks for it to be freed by then,
    // not inside Stop itself.
    Advance(0.01);
    EXPECT_FALSE(Backend().HasVoice(shot));
}

TEST_F(AudioPlayerTest, GainFollowsTheOutputGroupThroughSnapshots) {
    const auto mixer = AudioMixer::FromJson(nlohmann::json::parse(R"({
        "groups": [{"name": "Master"}, {"name": "Music", "parent": "Master"}, {"name": "SFX", "parent": "Master"}],
        "snapshots": [{"name": "All"}, {"name": "SFX", "volumes": {"Music": -80}}, {"name": "Half", "volumes": {"Master": -20}}]
    })"));
    // The timed transition below is moved on by Advance, which calls nothing but Audio::Update, so
    // audio has to know the mixer first.
    Audio::AttachMixer(mixer);
    AudioPlayer player;
    player.SetClip(Clip(10.0f));
    player.SetVolume(0.5f);
    player.SetOutputGroup(mixer->Group("Music"));
    player.Play();
    player.PlayOneShot(Clip(10.0f, "blip"), 0.5f);
    const VoiceId shot = player.oneShotVoices().front();
    EXPECT_FLOAT_EQ(Backend().Gain(player.voice()), 0.5f);

    mixer->TransitionToSnapshot("SFX", 0.0f);
    // Exactly 0 is expected although -80 dB worked out as a factor would be 0.0001, so this level
    // has to count as silence.
    EXPECT_EQ(Backend().Gain(player.voice()), 0.0f) << "a snapshot at once applies at once";
    EXPECT_EQ(Backend().Gain(shot), 0.0f);
    EXPECT_TRUE(player.isPlaying()) << "a snapshot silences, it does not stop";

    mixer->TransitionToSnapshot("Half", 1.0f);
    Advance(0.5);  // Master at -10 dB, Music back at -40 dB on the way from -80 to 0
    // Decibels become factors by 10^(dB / 20), and the factors multiply along the parent chain and
    // with the volume: 0.5 * 0.316 * 0.01 is about 0.0016.
    const float expected = 0.5f * std::pow(10.0f, -10.0f / 20.0f) * std::pow(10.0f, -40.0f / 20.0f);
    EXPECT_NEAR(Backend().Gain(player.voice()), expected, 1e-6f);
    Advance(0.5);
    // At the end Master is at -20 dB, a factor of 0.1, and Music is back at 0 dB, so 0.5 * 0.1 =
    // 0.05. The one-shot has a further 0.5 on top.
    EXPECT_NEAR(Backend().Gain(player.voice()), 0.05f, 1e-6f);
    EXPECT_NEAR(Backend().Gain(shot), 0.025f, 1e-6f);

    // Leaving the group has to take effect at once, as no update runs before the next check.
    player.SetOutputGroup(std::nullopt);
    EXPECT_FLOAT_EQ(Backend().Gain(player.voice()), 0.5f);
    mixer->TransitionToSnapshot("SFX", 0.0f);
    EXPECT_FLOAT_EQ(Backend().Gain(player.voice()), 0.5f) << "no longer routed through the mixer";
}

TEST_F(AudioPlayerTest, PlayerGoneBeforeItsMixerLeavesNoListenerBehind) {
    const auto mixer = AudioMixer::FromJson(
        nlohmann::json::parse(R"({"groups": [{"name": "Master"}], "snapshots": [{"name": "A"}]})"));
    {
        AudioPlayer player;
        player.SetOutputGroup(mixer->Group("Master"));
    }
    // A listener left registered by the destroyed player would be called here.
    EXPECT_NO_THROW(mixer->TransitionToSnapshot("A", 0.0f));
    // The test's own pointer must be the last owner; a higher count would mean that something of
    // the player still holds the mixer.
    EXPECT_EQ(mixer.use_count(), 1);
}

TEST_F(AudioPlayerTest, RestartingAudioGivesThePlayerAFreshVoice) {
    AudioPlayer player;
    player.SetClip(Clip(1.0f));
    player.Play();
    // Starting audio again drops the voice the player had, so it must report silence and obtain a
    // new voice on the next Play.
    Audio::Init(AudioMode::Null);
    EXPECT_FALSE(player.isPlaying());
    player.Play();
    EXPECT_TRUE(player.isPlaying());
}

TEST_F(AudioPlayerTest, PlayWithoutAClipDoesNothing) {
    AudioPlayer player;
    player.Play();
    player.PlayOneShot(nullptr);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(Backend().voiceCount(), 0u);
}

TEST_F(AudioPlayerTest, PlayClipAtPointFreesItsVoiceWhenDone) {
    // No player object is involved, so the backend's voice count is what shows that the voice goes
    // away by itself after 0.5 s.
    Audio::PlayClipAtPoint(Clip(0.5f), Vector3(4.0f, 0.0f, 9.0f), 0.7f);
    ASSERT_EQ(Backend().voiceCount(), 1u);
    Advance(0.49);
    EXPECT_EQ(Backend().voiceCount(), 1u);
    Advance(0.02);
    EXPECT_EQ(Backend().voiceCount(), 0u);
}

TEST(AudioWithoutInit, OperationsNeedInitButSettersDoNot) {
    // Makes sure audio is off whatever ran earlier in the same process.
    Audio::Shutdown();
    AudioPlayer player;
    player.SetClip(Clip(1.0f));
    player.SetVolume(0.3f);
    player.SetPitch(1.5f);
    // The setters above must work before Init so that a player can be configured early; the first
    // call that needs a backend throws.
    EXPECT_THROW(player.Play(), std::logic_error);
    EXPECT_THROW(Audio::Backend(), std::logic_error);
}

}  // namespace
}  // namespace engine
