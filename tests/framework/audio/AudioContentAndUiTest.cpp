/*
 * Checks that the sounds the interface plays exist in the audio configuration and start when
 * controls are used. One test loads the configuration directly; the others boot the services, add
 * a canvas and one automatic click sound, then count new voices or read switches and sources. The
 * audio state sits behind Pallix::Audio(), so Boot has to come before anything that asks for it.
 */
#include <string>

#include <gtest/gtest.h>

#include "BootedServicesFixture.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/SceneReader.h"
#include "engine/scene/World.h"
#include "engine/ui/Selectable.h"
#include "framework/audio/AudioAutoButton.h"
#include "framework/audio/AudioManager.h"
#include "framework/core/services/Pallix.h"
#include "framework/core/ui/PopUpSounds.h"
#include "framework/gameplay/widgets/SoundToggleWidget.h"

using PXAudio::AudioManager;
using PXCore::Pallix;

namespace {

TEST(AudioContentTest, EverySoundSomethingPlaysHasAShortClipAndTheRestAreListed) {
    engine::Assets::SetRoot(CELLBREAK_TEST_ASSETS);
    const auto config = engine::Assets::Load<PXAudio::Interface::AudioInterface>("Audio/AudioConfig");
    const PXAudio::AudioSoundList* list = config->GetAudioSoundList();
    ASSERT_NE(list, nullptr);
    for (const char* played : {"ButtonPositive", "ButtonNegative", "AutoButton", "UpgradeButton", "Talk", "NewRecord",
                               "PrizeBoxKeyUnlocked"}) {
        SCOPED_TRACE(played);
        const PXAudio::AudioClipReference* entry = list->Find(played);
        ASSERT_NE(entry, nullptr);
        ASSERT_NE(entry->audioClip, nullptr);
        // The limits reject a clip that is practically empty and one too long for a short
        // interface sound.
        EXPECT_GT(entry->audioClip->length(), 0.01f);
        EXPECT_LT(entry->audioClip->length(), 1.0f);
        EXPECT_GT(entry->volume, 0.0f);
    }
    // These need an entry in the list, but whether they have a clip is left open.
    for (const char* unplayed :
         {"Example", "PrizeBoxCoins", "PrizeBoxTopReward", "ProgressRewardTargetHit", "MusicMain", "MusicMenu"}) {
        EXPECT_NE(list->Find(unplayed), nullptr) << unplayed;
    }
    EXPECT_EQ(list->Find("NoSuchSound"), nullptr);
    // Compares addresses: the named member and the lookup must give the same entry, not two equal
    // copies.
    EXPECT_EQ(&list->ButtonNegative, list->Find("ButtonNegative"));
}

class AudioUiTest : public testing_support::BootedServicesTest {
protected:
    void SetUp() override {
        BootedServicesTest::SetUp();
        Boot();
        MakeCanvas();
        // One component serves the whole scene; it is not attached to the buttons that the tests
        // press.
        Create("Auto button sound")->AddComponent<PXAudio::AudioAutoButton>();
    }
    // Voices started in the frame of a press at the screen centre.
    int VoicesStartedByAPress() {
        const std::size_t before = Voices();
        TapCentre();
        return static_cast<int>(Voices() - before);
    }
};

TEST_F(AudioUiTest, PressingASelectableControlClicksUnlessTaggedOrEffectsAreOff) {
    struct Case {
        const char* tag;
        bool sfx;
        int voices;
    };
    // The second and third rows each change one thing from the first, so a silent press can be put
    // down to the tag or to the switch.
    for (const Case& c :
         {Case{"Untagged", true, 1}, Case{"DontTriggerAutoButtonSound", true, 0}, Case{"Untagged", false, 0}}) {
        SCOPED_TRACE(std::string(c.tag) + (c.sfx ? " with effects" : " without effects"));
        Pallix::Audio().SetSFXEnabled(c.sfx);
        engine::GameObject* button = MakeControl<engine::Button>("Button", c.tag);
        Step();
        EXPECT_EQ(VoicesStartedByAPress(), c.voices);
        // Removed at once, so that the next row's press at the centre meets only its own button.
        engine::DestroyImmediate(button);
    }
}

TEST_F(AudioUiTest, APressOnAPlainImageMakesNoClick) {
    MakeImage("Not a control");
    Step();
    EXPECT_EQ(VoicesStartedByAPress(), 0);
}

TEST_F(AudioUiTest, TheSoundToggleSwitchesAllSoundAndShowsTheMusicSwitch) {
    Pallix::Audio().SetSFXEnabled(false);
    const auto document = nlohmann::json::parse(R"({"objects": [
        {"id": 1, "name": "Sound toggle",
         "components": [{"type": "SoundToggleWidget", "m_on": {"object": 2}, "m_off": {"object": 3}}]},
        {"id": 2, "name": "On", "parent": 1},
        {"id": 3, "name": "Off", "parent": 1}]})");
    engine::GameObject* toggle =
        engine::Instantiate(*engine::SceneReader::ReadObjects(document, "inline toggle").front());
    auto* widget = toggle->GetComponent<PXGameplay::SoundToggleWidget>();
    engine::GameObject& on = toggle->transform().Find("On")->gameObject();
    engine::GameObject& off = toggle->transform().Find("Off")->gameObject();
    // Both objects start in the wrong state, so the checks after the frame show that the widget
    // set them from the music switch, which is on although effects are off.
    on.SetActive(false);
    off.SetActive(true);
    Step();
    EXPECT_TRUE(on.activeSelf());
    EXPECT_FALSE(off.activeSelf());

    engine::ComponentRegistry::Invoke(*widget, "OnMusicTooglePressed");
    EXPECT_FALSE(Pallix::Audio().MusicEnabled());
    EXPECT_FALSE(Pallix::Audio().SFXEnabled());
    EXPECT_FALSE(on.activeSelf());
    EXPECT_TRUE(off.activeSelf());

    // Effects were off before the first press as well, so the second press does not restore an
    // earlier state: it turns both on.
    engine::ComponentRegistry::Invoke(*widget, "OnMusicTooglePressed");
    EXPECT_TRUE(Pallix::Audio().MusicEnabled());
    EXPECT_TRUE(Pallix::Audio().SFXEnabled()) << "one press turns effects on with the music";
    EXPECT_TRUE(on.activeSelf());
    EXPECT_EQ(Pallix::GetInt("SFX_ENABLED", -1), 1);
}

TEST_F(AudioUiTest, ThePopUpCloseSoundPlaysTheNegativeButtonClipOnTheEffectsChannel) {
    PXCore::UI::PlayCloseSound();
    // No frame has run since the call, so the sound must have started within it.
    const engine::AudioSource& source =
        Pallix::Audio().audioManager()->GetAudioSourceForChannel(AudioManager::CHANNEL_SFX);
    ASSERT_NE(source.clip(), nullptr);
    EXPECT_EQ(source.clip()->name(), "ButtonNegative");
    EXPECT_TRUE(source.isPlaying());
}

}  // namespace
