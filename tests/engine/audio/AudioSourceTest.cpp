/*
 * Checks AudioSource as a component in a headless engine: sound time follows the stepped frames,
 * deactivating the owning object stops the sound, and clips and mixers arrive through the asset
 * system. The fixture takes object creation, stepping and a data directory from HeadlessTest and
 * adds a clip builder. The asset tests set the asset root first, because the paths they load are
 * relative to it and leave out the extension.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "engine/assets/AssetError.h"
#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "support/HeadlessFixture.h"

using testing_support::HeadlessTest;

namespace {

class AudioSourceTest : public HeadlessTest {
protected:
    std::shared_ptr<const engine::AudioClip> Clip(float seconds) {
        const int rate = 22050;
        std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * rate), 1000);
        return engine::AudioClip::FromSamples("tone", 1, rate, std::move(samples));
    }
};

TEST_F(AudioSourceTest, PlaysOnTheFrameClockAndStopsWhenItsObjectIsDeactivated) {
    auto* source = Create("speaker")->AddComponent<engine::AudioSource>();
    source->SetClip(Clip(0.5f));
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    StepSeconds(0.25f);
    EXPECT_TRUE(source->isPlaying());
    // 0.25 + 0.3 = 0.55 s is past the end of the 0.5 s clip.
    StepSeconds(0.3f);
    EXPECT_FALSE(source->isPlaying()) << "the clip length has passed";

    // Looping rules out the clip simply running out, so the stop below must come from the
    // deactivation.
    source->SetLoop(true);
    source->Play();
    source->gameObject().SetActive(false);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, MixerAssetsLoadAndSourcesRouteToTheirGroup) {
    const auto root = dataDir() / "assets";
    std::filesystem::create_directories(root / "Audio");
    std::ofstream(root / "Audio" / "Mixer.asset.json") << R"({"type": "AudioMixer",
        "groups": [{"name": "Master"}, {"name": "Music", "parent": "Master"}, {"name": "SFX", "parent": "Master"}],
        "snapshots": [{"name": "Normal", "volumes": {}}, {"name": "Quiet", "volumes": {"SFX": -80}}]})";
    engine::Assets::SetRoot(root);
    auto mixer = engine::LoadAudioMixer("Audio/Mixer");
    // Both loads must give the same object, otherwise a snapshot change on one would not reach
    // sources routed through the other.
    EXPECT_EQ(mixer, engine::LoadAudioMixer("Audio/Mixer")) << "shared";
    auto* source = Create("speaker")->AddComponent<engine::AudioSource>();
    source->SetClip(Clip(1.0f));
    source->SetOutputAudioMixerGroup(mixer->FindMatchingGroups("SFX").front());
    source->Play();
    mixer->TransitionToSnapshot("Quiet", 0.0f);
    Step();
    ASSERT_TRUE(source->outputAudioMixerGroup());
    EXPECT_FLOAT_EQ(source->outputAudioMixerGroup()->EffectiveGain(), 0.0f);

    // This is valid JSON with the right type but a number where the groups belong, so the error
    // has to come from reading the content, not from the parser.
    std::ofstream(root / "Audio" / "Bad.asset.json") << R"({"type": "AudioMixer", "groups": 3})";
    EXPECT_THROW(engine::LoadAudioMixer("Audio/Bad"), engine::AssetError);
}

TEST_F(AudioSourceTest, ClipsLoadByPathWithoutExtensionAndAMissingOneIsAnAssetError) {
    engine::Assets::SetRoot(CELLBREAK_TEST_DATA);
    auto clip = engine::Assets::Load<engine::AudioClip>("audio/tone_440hz_0.1s");
    ASSERT_NE(clip, nullptr);
    EXPECT_GT(clip->length(), 0.0f);
    EXPECT_THROW(engine::Assets::Load<engine::AudioClip>("audio/none"), engine::AssetError);
}

}  // namespace
