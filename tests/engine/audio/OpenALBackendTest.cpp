/*
 * Runs the audio service on the OpenAL Soft library with its null driver, so no sound hardware is
 * needed, and checks voices, delayed starts, cleanup and the fallback to the null backend.
 * UseDriver must come before Audio::Init or OpenALBackend::Open, because the driver is chosen
 * through the environment. The device mixes in real time, so tests either use clips that far
 * outlast their checks or poll with a limit.
 */
#include "engine/audio/OpenALBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

// Every test runs in its own process, so the driver chosen here is the one OpenAL Soft reads at
// its first call.
class OpenALBackendTest : public ::testing::Test {
protected:
    // The last argument makes setenv replace an existing value, so a setting from outside cannot
    // choose another driver.
    static void UseDriver(const char* driver) { setenv("ALSOFT_DRIVERS", driver, 1); }
    void TearDown() override { Audio::Shutdown(); }
};

std::shared_ptr<AudioClip> Tone(float seconds, int channels = 1) {
    constexpr int frequency = 22050;
    // Stereo samples are interleaved, so the count is frames times channels: 5 s of stereo is
    // 110250 frames and 220500 samples.
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * frequency) *
                                      static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // A sawtooth that repeats every 50 samples, from -15000 up to 49 * 600 - 15000 = 14400,
        // inside the 16-bit range.
        samples[i] = static_cast<std::int16_t>((i % 50) * 600 - 15000);
    }
    return AudioClip::FromSamples("tone", channels, frequency, std::move(samples));
}

TEST_F(OpenALBackendTest, NullDeviceOpensAndPlaysAClip) {
    UseDriver("null");
    LogCapture log(true);
    Audio::Init(AudioMode::Auto);
    AudioBackend& backend = Audio::Backend();
    // Auto mode can fall back to the null backend, and without this check the rest might pass
    // there without touching OpenAL.
    ASSERT_EQ(backend.name(), "OpenAL Soft");
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
    EXPECT_GT(backend.outputRate(), 0);

    const auto clip = Tone(5.0f);
    const VoiceId mono = backend.CreateVoice(clip);
    const VoiceId stereo = backend.CreateVoice(Tone(5.0f, 2));
    ASSERT_NE(mono, 0u);
    ASSERT_NE(stereo, 0u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << "both sample layouts upload";
    backend.SetGain(mono, 0.5f);
    // At double pitch the 5 s clip still lasts 2.5 s, far longer than the checks below take.
    backend.SetPitch(mono, 2.0f);
    backend.Play(mono);
    backend.Play(stereo);
    EXPECT_TRUE(backend.IsPlaying(mono));
    EXPECT_TRUE(backend.IsPlaying(stereo));

    backend.Pause(mono);
    EXPECT_FALSE(backend.IsPlaying(mono));
    EXPECT_TRUE(backend.IsPaused(mono));
    backend.Resume(mono);
    EXPECT_TRUE(backend.IsPlaying(mono));

    backend.Stop(mono);
    EXPECT_FALSE(backend.IsPlaying(mono));
    EXPECT_EQ(backend.PlaybackPosition(mono), 0.0);
}

TEST_F(OpenALBackendTest, DelayedStartWaitsForUpdates) {
    UseDriver("null");
    Audio::Init(AudioMode::Auto);
    AudioBackend& backend = Audio::Backend();
    ASSERT_EQ(backend.name(), "OpenAL Soft");
    const VoiceId voice = backend.CreateVoice(Tone(5.0f));
    // A tenth of the output rate is a delay of 0.1 s. The first update leaves 0.05 s to wait, and
    // the second brings the total to 0.15 s, past the start.
    backend.Play(voice, static_cast<std::uint64_t>(backend.outputRate()) / 10);

    EXPECT_TRUE(backend.IsPlaying(voice));
    Audio::Update(0.05f);
    EXPECT_EQ(backend.PlaybackPosition(voice), 0.0) << "still waiting";
    Audio::Update(0.1f);
    EXPECT_TRUE(backend.IsPlaying(voice));
}

TEST_F(OpenALBackendTest, ShortClipFinishesOnTheDevice) {
    UseDriver("null");
    Audio::Init(AudioMode::Auto);
    AudioBackend& backend = Audio::Backend();
    ASSERT_EQ(backend.name(), "OpenAL Soft");
    Audio::PlayClipAtPoint(Tone(0.02f));
    ASSERT_EQ(backend.voiceCount(), 1u);
    // The device mixes in real time; give it a bounded while to play 20 ms.
    for (int frame = 0; frame < 2000 && backend.voiceCount() > 0; ++frame) {
        std::this_thread::sleep_for(1ms);
        // Finished voices are collected during updates, so sleeping alone would not bring the
        // count down.
        Audio::Update(0.001f);
    }
    EXPECT_EQ(backend.voiceCount(), 0u) << "the finished one-shot released its voice";
}

TEST_F(OpenALBackendTest, AutoFallsBackToNullWithOneLogLine) {
    UseDriver("no-such-driver");
    std::string error;
    // Opened directly, a missing driver has to come back as a null result with a reason in the
    // string.
    EXPECT_EQ(OpenALBackend::Open(error), nullptr);
    EXPECT_FALSE(error.empty());

    // The capture starts after the direct Open, so the single line counted below belongs to
    // Audio::Init alone.
    LogCapture log(true);
    Audio::Init(AudioMode::Auto);
    EXPECT_EQ(Audio::Backend().name(), "null");
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

}  // namespace
}  // namespace engine
