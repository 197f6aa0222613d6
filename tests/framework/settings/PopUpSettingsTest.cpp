/*
 * Drives the settings pop-up as a player would, from boot to taps on screen, and checks the switch
 * animations, the sounds, the stored values and the number of open pop-ups. BootWithCoreUI builds
 * the services and the settings button, OpenThroughTheSettingsButton taps that button, and the
 * tests then reach controls by path and step frames until the animation or removal is due. Memory
 * size, network reachability and the pop-up count are shared by the whole process, so teardown
 * restores them before the base fixture goes.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../audio/BootedServicesFixture.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneReader.h"
#include "engine/audio/AudioSource.h"
#include "engine/net/Web.h"
#include "engine/os/SystemMemory.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/PlayerLoop.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/audio/AudioManager.h"
#include "framework/core/services/Pallix.h"
#include "framework/core/ui/UIAnimator.h"
#include "framework/ui/settings/PopUpSettings.h"
#include "framework/haptics/HapticsManager.h"

using PXCore::Pallix;
using PXCore::UI::PopUpBase;
using PXCore::UI::UIAnimator;
using PXUserInterface::PopUpSettings;

namespace {

// Paths are looked up from the pop-up's root, so they must follow the prefab's hierarchy; a
// renamed node makes Part throw.
constexpr const char* SOUND_TOGGLE = "Panel/SoundRow/SoundToggle";
constexpr const char* HAPTIC_ROW = "Panel/HapticRow";
constexpr const char* HAPTIC_TOGGLE = "Panel/HapticRow/HapticToggle";

// The services booted as the main scene does, with the project's core-UI configuration, and a
// screen canvas that holds the project's settings button.
class PopUpSettingsTest : public testing_support::BootedServicesTest {
protected:
    void SetUp() override {
        BootedServicesTest::SetUp();
        // The haptics manager decides support when it initialises, so the memory size is fixed
        // before any boot. 2048 MB is above the 1024 MB limit tested below, whatever machine runs
        // the tests.
        engine::os::OverrideSystemMemoryMB(2048);
    }
    void TearDown() override {
        engine::Web::OverrideReachability(std::nullopt);
        engine::os::OverrideSystemMemoryMB(std::nullopt);
        // Pop-ups must go while the engine is still up, before the base teardown.
        CloseOpenPopUps();
        BootedServicesTest::TearDown();
    }

    // The engine's reset runs no hooks: closing what is open keeps the process-wide pop-up count.
    static void CloseOpenPopUps() {
        for (PopUpBase* open : engine::FindObjectsOfType<PopUpBase>(true))
            engine::DestroyImmediate(&open->gameObject());
    }

    // An empty configuration name leaves the field out of the bootstrap altogether, which is how a
    // project without core UI is tested. The save interface refers to object 1, the bootstrap's
    // own object, where that component sits.
    void BootWithCoreUI(const std::string& coreUIConfig = "Core/CoreUI") {
        nlohmann::json bootstrap = {{"type", "Bootstrap"},
                                    {"m_saveDataInterface", {{"object", 1}}},
                                    {"m_audioInterface", "Audio/AudioConfig"}};
        if (!coreUIConfig.empty()) bootstrap["m_coreUIConfig"] = coreUIConfig;
        // The JSON library infers types from the braces: a list of pairs that start with a string
        // becomes an object, and any other list an array. The extra pair around the single entry
        // is what makes "objects" an array.
        const nlohmann::json document = {{"objects",
                                          {{{"id", 1},
                                            {"name", "Bootstrap"},
                                            {"components", {{{"type", "ProjectSaveDataInterface"}}, bootstrap}}}}}};
        engine::Instantiate(*engine::SceneReader::ReadObjects(document, "inline bootstrap").front());
        MakeCanvas();
        auto* canvas = engine::FindObjectOfType<engine::Canvas>();
        // The button is parented to the canvas, so the canvas has to be made and found first.
        m_settingsButton =
            engine::Instantiate(*engine::Resources::Load("Prefabs/UI/SettingsButton"), &canvas->transform());
        Step();
    }

    // Presses the project's settings button on screen and lets the pop-up start.
    PopUpSettings& OpenThroughTheSettingsButton() {
        // The pop-up must exist by the time the tap returns; the two further steps let it start
        // before a test reads its state.
        Tap(*m_settingsButton);
        auto* popup = engine::FindObjectOfType<PopUpSettings>();
        EXPECT_NE(popup, nullptr) << "the settings button opens the pop-up";
        Step(2);
        return *popup;
    }

    void Tap(engine::GameObject& control) {
        // Corners 0 and 2 are opposite each other, so their average is the centre: (100, 200) and
        // (300, 260) give (200, 230).
        const auto corners = control.GetComponent<engine::RectTransform>()->GetWorldCorners();
        PressPointer({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
        // Press and release each get a frame of their own, so the input system sees both; together
        // in one frame they might not count as a click.
        Step();
        ReleasePointer();
        Step();
    }

    static engine::GameObject& Part(PopUpSettings& popup, const char* path) {
        engine::Transform* part = popup.transform().Find(path);
        // Throwing with the path names the missing part, where a null pointer would only crash the
        // test.
        if (!part) throw std::logic_error(std::string("the pop-up has no ") + path);
        return part->gameObject();
    }
    static UIAnimator& Toggle(PopUpSettings& popup, const char* path) {
        return *Part(popup, path).GetComponent<UIAnimator>();
    }
    static const engine::AudioSource& EffectsSource() {
        return Pallix::Audio().audioManager()->GetAudioSourceForChannel(PXAudio::AudioManager::CHANNEL_SFX);
    }
    // The clip now sounding on the effects channel, "" when it is silent.
    static std::string SoundingEffect() {
        const engine::AudioSource& source = EffectsSource();
        // The source must be playing as well as holding a clip, so one left over from a finished
        // sound is not reported.
        return source.isPlaying() && source.clip() ? source.clip()->name() : "";
    }

private:
    engine::GameObject* m_settingsButton = nullptr;
};

TEST_F(PopUpSettingsTest, OpenedWithEffectsOffShowsOffAndEachPressSlidesTheSwitchWithItsSound) {
    BootWithCoreUI();
    // Effects are switched off before opening because the pop-up takes its switch position from
    // the setting as it starts. The source still plays its clip with effects off, so sounds can be
    // checked in either state.
    Pallix::Audio().SetSFXEnabled(false);
    PopUpSettings& popup = OpenThroughTheSettingsButton();
    UIAnimator& toggle = Toggle(popup, SOUND_TOGGLE);
    EXPECT_EQ(toggle.GetCurrentAnim(), PopUpSettings::ANIM_OFF);
    EXPECT_EQ(SoundingEffect(), "ButtonPositive") << "opening clicks";
    // The opening click has to end first: the toggle answers with the same clip, and a leftover
    // would pass for it.
    StepSeconds(1.0f);
    ASSERT_EQ(SoundingEffect(), "");

    Tap(Part(popup, SOUND_TOGGLE));
    EXPECT_TRUE(Pallix::Audio().SFXEnabled());
    // The default of -1 tells a value that was never stored from a stored 0 or 1.
    EXPECT_EQ(Pallix::GetInt("SFX_ENABLED", -1), 1);
    Step();  // the animator reports the new state from its next update
    EXPECT_EQ(toggle.GetCurrentAnim(), PopUpSettings::ANIM_SLIDEON);
    EXPECT_EQ(SoundingEffect(), "ButtonPositive");
    // Half a second lets the slide finish, so the knob is at rest when its position is read.
    StepSeconds(0.5f);
    EXPECT_NEAR(Part(popup, SOUND_TOGGLE).transform().Find("Knob")->localPosition().x, 70.0f, 0.01f)
        << "the knob slid to the on side";
    EXPECT_TRUE(Part(popup, SOUND_TOGGLE).transform().Find("Knob/GlyphOn")->gameObject().activeSelf())
        << "and shows the speaker sounding";
    EXPECT_FALSE(Part(popup, SOUND_TOGGLE).transform().Find("Knob/GlyphOff")->gameObject().activeSelf());

    Tap(Part(popup, SOUND_TOGGLE));
    EXPECT_FALSE(Pallix::Audio().SFXEnabled());
    EXPECT_EQ(Pallix::GetInt("SFX_ENABLED", -1), 0);
    Step();  // the animator reports the new state from its next update
    EXPECT_EQ(toggle.GetCurrentAnim(), PopUpSettings::ANIM_SLIDEOFF);
    // The clip is read directly here, so the check does not depend on whether the source still
    // counts as playing.
    EXPECT_EQ(EffectsSource().clip()->name(), "ButtonNegative");
    StepSeconds(0.5f);
    EXPECT_TRUE(Part(popup, SOUND_TOGGLE).transform().Find("Knob/GlyphOff")->gameObject().activeSelf())
        << "a silenced speaker once off";
    EXPECT_FALSE(Part(popup, SOUND_TOGGLE).transform().Find("Knob/GlyphOn")->gameObject().activeSelf());
}

TEST_F(PopUpSettingsTest, TheHapticsRowShowsOnlyOnCapableDevicesWithTheStoredSwitch) {
    struct Case {
        int megabytes;
        std::optional<bool> stored;
        bool rowShown;
        const char* state;
    };
    BootWithCoreUI();
    // 1023 and 1024 MB sit on either side of the support limit. The stored case comes last, since
    // a switch written in one round would carry over to the next; without one, the row shows "On".
    for (const Case& c :
         {Case{1023, std::nullopt, false, ""}, Case{1024, std::nullopt, true, "On"}, Case{4096, false, true, "Off"}}) {
        SCOPED_TRACE(std::to_string(c.megabytes) + " MB");
        // Support is decided when the manager initialises.
        engine::os::OverrideSystemMemoryMB(c.megabytes);
        // The services are booted once, so each round must initialise the manager again, after the
        // override, for the new memory size to count.
        Pallix::Haptics().hapticsManager()->Initialise();
        if (c.stored) Pallix::Haptics().SetEnabled(*c.stored);
        PopUpSettings& popup = OpenThroughTheSettingsButton();
        EXPECT_EQ(Part(popup, HAPTIC_ROW).activeSelf(), c.rowShown);
        EXPECT_EQ(Toggle(popup, HAPTIC_TOGGLE).GetCurrentAnim(), c.state) << "an unsupported row's state is not set";
        EXPECT_FALSE(Part(popup, "Panel/FeedbackButton").activeSelf());
        EXPECT_FALSE(Part(popup, "Panel/PrivacyPolicyButton").activeSelf());
        // Removing the pop-up lets the next round find its own instance and not this one.
        engine::DestroyImmediate(&popup.gameObject());
    }
}

TEST_F(PopUpSettingsTest, TheHapticsTogglePersistsTheSwitchAndAnswersWithTheMatchingSound) {
    BootWithCoreUI();
    PopUpSettings& popup = OpenThroughTheSettingsButton();
    UIAnimator& toggle = Toggle(popup, HAPTIC_TOGGLE);
    // Nothing has been stored yet, so the switch starts on and the first tap must turn it off.
    ASSERT_EQ(toggle.GetCurrentAnim(), PopUpSettings::ANIM_ON);

    Tap(Part(popup, HAPTIC_TOGGLE));
    EXPECT_FALSE(Pallix::Haptics().GetEnabled());
    EXPECT_EQ(Pallix::GetInt("haptic_enabled", -1), 0);
    Step();  // the animator reports the new state from its next update
    EXPECT_EQ(toggle.GetCurrentAnim(), PopUpSettings::ANIM_SLIDEOFF);
    // Opening plays the positive clip, so a negative one can only come from the toggle, and no
    // wait is needed. The second tap is told apart from the first in the same way.
    EXPECT_EQ(SoundingEffect(), "ButtonNegative");

    Tap(Part(popup, HAPTIC_TOGGLE));
    EXPECT_TRUE(Pallix::Haptics().GetEnabled());
    Step();  // the animator reports the new state from its next update
    EXPECT_EQ(toggle.GetCurrentAnim(), PopUpSettings::ANIM_SLIDEON);
    EXPECT_EQ(SoundingEffect(), "ButtonPositive");
}

TEST_F(PopUpSettingsTest, BothChoicesSurviveARestart) {
    BootWithCoreUI();
    PopUpSettings& popup = OpenThroughTheSettingsButton();
    // Both switches start on, so one tap each turns them off; an "off" after the restart therefore
    // cannot be a default.
    Tap(Part(popup, SOUND_TOGGLE));
    Tap(Part(popup, HAPTIC_TOGGLE));
    // Quitting is what saves the store, so it has to happen before the preferences are closed.
    engine::PlayerLoop::Quit();

    // The next launch: a fresh engine and services reading the same preferences file.
    engine::PlayerPrefs::Close();
    // Pop-ups are closed before the engine reset, which would otherwise leave the process-wide
    // count at one for the next launch.
    CloseOpenPopUps();
    engine::ResetEngine();
    // The setting is made again after the reset, so that an exception inside a component still
    // fails the test.
    engine::World::Get().SetRethrowExceptions(true);
    PXCore::Vavivaza::Instance().Reset();
    engine::PlayerPrefs::Open(dataDir());
    BootWithCoreUI();
    PopUpSettings& reopened = OpenThroughTheSettingsButton();
    EXPECT_FALSE(Pallix::Audio().SFXEnabled());
    EXPECT_FALSE(Pallix::Haptics().GetEnabled());
    EXPECT_EQ(Toggle(reopened, SOUND_TOGGLE).GetCurrentAnim(), PopUpSettings::ANIM_OFF);
    EXPECT_EQ(Toggle(reopened, HAPTIC_TOGGLE).GetCurrentAnim(), PopUpSettings::ANIM_OFF);
}

TEST_F(PopUpSettingsTest, FeedbackOfflineShowsTheInformationPopUpWithTheNegativeSound) {
    BootWithCoreUI();
    PopUpSettings& popup = OpenThroughTheSettingsButton();
    engine::Web::OverrideReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    // The handler is invoked by name because the feedback button is hidden in this configuration
    // and cannot be tapped.
    engine::ComponentRegistry::Invoke(popup, "OnEmailPressed");
    // The one active pop-up is the settings pop-up itself; going offline below adds the
    // information pop-up and makes two.
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 1) << "online: no information pop-up";
    EXPECT_EQ(SoundingEffect(), "ButtonPositive");

    engine::Web::OverrideReachability(engine::NetworkReachability::NotReachable);
    engine::ComponentRegistry::Invoke(popup, "OnEmailPressed");
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 2);
    EXPECT_EQ(SoundingEffect(), "ButtonNegative");
    const auto shown = engine::FindObjectsOfType<PopUpBase>();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown.back()->gameObject().name(), "PopUpInfo");
    EXPECT_EQ(shown.back()->transform().parent(), popup.transform().parent()) << "on the same pop-up canvas";
}

TEST_F(PopUpSettingsTest, CloseRunsTheOutroThenRemovesThePopUp) {
    BootWithCoreUI();
    // The Ref turns false when the pop-up is destroyed, so it can be tested safely after the
    // outro.
    engine::Ref<PopUpSettings> popup(&OpenThroughTheSettingsButton());
    // The wait lets the opening finish, so closing starts from a settled pop-up.
    StepSeconds(1.0f);
    Tap(Part(*popup, "Panel/CloseButton"));
    EXPECT_EQ(SoundingEffect(), "ButtonNegative");
    // The tap has already run two frames, so this shows that closing does not remove the pop-up at
    // once.
    EXPECT_TRUE(popup) << "still playing its outro";
    StepSeconds(0.5f);
    EXPECT_FALSE(popup);
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
}

TEST_F(PopUpSettingsTest, TheInformationPopUpTakesAnOverrideTextAndCallsBackWhenClosed) {
    BootWithCoreUI();
    int closed = 0;
    // No settings pop-up is open in this test, so the search for the base type can only find this
    // one.
    Pallix::ShowPopUpInfo([&] { ++closed; }, "Saved.");
    auto* info = engine::FindObjectOfType<PopUpBase>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->transform().Find("Panel/Body")->GetComponent<engine::Text>()->text(), "Saved.");
    // The pop-up gets a frame to start before its button is tapped.
    Step();
    Tap(info->transform().Find("Panel/OkButton")->gameObject());
    // The callback is checked after the outro has had time to end, and must have run exactly once.
    StepSeconds(0.5f);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);

    // A null callback is accepted, and with no text given the prefab's own is kept. Comparing with
    // the loaded prefab instead of a literal lets its wording change without breaking the test.
    Pallix::ShowPopUpInfo(nullptr);
    info = engine::FindObjectOfType<PopUpBase>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->transform().Find("Panel/Body")->GetComponent<engine::Text>()->text(),
              engine::Resources::Load("Prefabs/Popups/PopUpInfo")
                  ->transform()
                  .Find("Panel/Body")
                  ->GetComponent<engine::Text>()
                  ->text())
        << "without an override the template's text stays";
}

TEST_F(PopUpSettingsTest, WithoutACoreUIConfigurationNoInformationPopUpIsShown) {
    // The empty name removes the core-UI field, so the request must do nothing: no pop-up appears,
    // nothing throws and the count stays at zero.
    BootWithCoreUI("");
    Pallix::ShowPopUpInfo(nullptr, "ignored");
    EXPECT_EQ(engine::FindObjectOfType<PopUpBase>(), nullptr);
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
}
}  // namespace
