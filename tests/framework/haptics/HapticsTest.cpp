/*
 * Checks haptic feedback from the device support rule up to bursts and button presses. The fixture
 * fakes the device's memory size and clears a global pulse counter, and the tests read that
 * counter after acting through the booted services. Memory must be set before Boot, because
 * support is read once at initialisation. Bursts and taps need frames to be stepped before their
 * full effect shows.
 */
#include <gtest/gtest.h>

#include "../audio/BootedServicesFixture.h"
#include "engine/core/Time.h"
#include "engine/os/OsBridge.h"
#include "engine/os/SystemMemory.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/Selectable.h"
#include "framework/audio/AudioAutoButton.h"
#include "framework/core/services/Pallix.h"
#include "framework/haptics/HapticsAndroid.h"
#include "framework/haptics/HapticsManager.h"

using PXCore::Pallix;
using PXHaptics::HapticType;

namespace {

class HapticsTest : public testing_support::BootedServicesTest {
protected:
    // 2048 MB is above the support limit, so haptics work by default. A test that wants an
    // unsupported device overrides the value again before it calls Boot.
    void SetUp() override {
        BootedServicesTest::SetUp();
        engine::os::OverrideSystemMemoryMB(2048);
        engine::os::ResetHapticPulseCount();
    }
    // The memory override is global, so it is cleared here or it would carry over into later
    // tests.
    void TearDown() override {
        engine::os::OverrideSystemMemoryMB(std::nullopt);
        BootedServicesTest::TearDown();
    }
    static int Pulses() { return engine::os::HapticPulseCount(); }
};

TEST_F(HapticsTest, DevicesFrom1024MegabytesUpAreSupported) {
    struct Case {
        int megabytes;
        bool supported;
    };
    // 1023 and 1024 sit on either side of the limit, which shows that the bound is inclusive.
    for (const Case& c : {Case{1023, false}, Case{1024, true}, Case{0, false}, Case{8192, true}}) {
        SCOPED_TRACE(c.megabytes);
        engine::os::OverrideSystemMemoryMB(c.megabytes);
        EXPECT_EQ(PXHaptics::HapticsAndroid().IsSupported(), c.supported);
    }
}

TEST_F(HapticsTest, EveryPulseIsTheVirtualKeyFeedbackOnThePlayerView) {
    PXHaptics::HapticsAndroid android;
    ASSERT_TRUE(android.HapticFeedbackConstantsKey.has_value());
    EXPECT_EQ(*android.HapticFeedbackConstantsKey,
              engine::os::GetStaticIntField("android.view.HapticFeedbackConstants", "VIRTUAL_KEY"));
    // Three different types give three pulses, so each Trigger call counts once whatever its type.
    for (HapticType type : {HapticType::SELECTION, HapticType::HEAVY, HapticType::FAIL}) android.Trigger(type);
    EXPECT_EQ(Pulses(), 3);
}

TEST_F(HapticsTest, TheBootstrapMakesAPersistentHapticsObjectWithTheSwitchOnWhenNeverStored) {
    Boot();
    PXHaptics::HapticsManager* manager = Pallix::Haptics().hapticsManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->gameObject().name(), "Haptics");
    EXPECT_TRUE(manager->gameObject().scene()->isPersistent());
    EXPECT_TRUE(Pallix::Haptics().GetSupported());
    EXPECT_TRUE(Pallix::Haptics().GetEnabled());
    Pallix::TriggerHaptics(HapticType::LIGHT);
    EXPECT_EQ(Pulses(), 1);

    Pallix::Haptics().SetEnabled(false);
    EXPECT_FALSE(Pallix::Haptics().GetEnabled());
    // The default of -1 separates a stored 0 from a key that was never written, so this proves
    // that SetEnabled saved the switch.
    EXPECT_EQ(Pallix::GetInt("haptic_enabled", -1), 0);
    Pallix::TriggerHaptics(HapticType::LIGHT);
    EXPECT_EQ(Pulses(), 1) << "switched off";
}

TEST_F(HapticsTest, SupportIsDecidedOnceAtInitialisation) {
    engine::os::OverrideSystemMemoryMB(1023);
    Boot();
    // The memory now passes the limit, but Boot has already run with 1023, so the answer stays
    // false and the burst below gives no pulse.
    engine::os::OverrideSystemMemoryMB(4096);
    EXPECT_FALSE(Pallix::Haptics().GetSupported());
    Pallix::TriggerHapticsBurst(3);
    StepSeconds(1.0f);
    EXPECT_EQ(Pulses(), 0);
}

TEST_F(HapticsTest, ABurstGivesExactlyItsAmountOfPulsesEachFollowedByAShortWait) {
    Boot();
    struct Case {
        int amount;
    };
    for (const Case& c : {Case{3}, Case{0}, Case{1}}) {
        SCOPED_TRACE(c.amount);
        engine::os::ResetHapticPulseCount();
        // The last argument picks real time (true) or game time (false) for the waits between
        // pulses.
        Pallix::TriggerHapticsBurst(c.amount, 0.1f, HapticType::MEDIUM, false);
        // No frame has run since the trigger, so this pulse came from inside the call itself. An
        // amount of 0 must not give even that one.
        EXPECT_EQ(Pulses(), c.amount > 0 ? 1 : 0) << "the first pulse comes at once";
        // Every wait is under 0.1 s, so each pulse follows the last within 0.1 s and a frame.
        StepSeconds(c.amount * (0.1f + 1.0f / 60.0f));
        EXPECT_EQ(Pulses(), c.amount);
        // The extra second would expose a burst that runs on past its amount.
        StepSeconds(1.0f);
        EXPECT_EQ(Pulses(), c.amount);
    }
}

TEST_F(HapticsTest, ABurstWaitsOnGameTimeUnlessAskedForRealTime) {
    Boot();
    // With a time scale of 0 game time does not advance, so only waits measured in real time can
    // end.
    engine::Time::SetTimeScale(0.0f);
    Pallix::TriggerHapticsBurst(4, 0.1f, HapticType::MEDIUM, true);
    StepSeconds(1.0f);
    EXPECT_EQ(Pulses(), 4);

    // The first burst is complete by now, so its four pulses are cleared and cannot hide a stalled
    // second burst.
    engine::os::ResetHapticPulseCount();
    Pallix::TriggerHapticsBurst(4, 0.1f, HapticType::MEDIUM, false);
    StepSeconds(1.0f);
    EXPECT_LT(Pulses(), 4) << "game time stands still";
    // Once game time moves again, the waiting burst carries on and delivers the rest of its four
    // pulses.
    engine::Time::SetTimeScale(1.0f);
    StepSeconds(1.0f);
    EXPECT_EQ(Pulses(), 4);
}

// The first pulse comes at once, before the switch goes off, so the count stays at 1. Fifty waits
// of under 0.1 s take less than 5 s, so the 6 s step covers the whole burst.
TEST_F(HapticsTest, SwitchingHapticsOffMidBurstSilencesTheRest) {
    Boot();
    Pallix::TriggerHapticsBurst(50, 0.1f);
    Pallix::Haptics().SetEnabled(false);
    StepSeconds(6.0f);
    EXPECT_EQ(Pulses(), 1);
}

TEST_F(HapticsTest, PressedControlsPulseUnlessTaggedAndTheButtonSoundStillPlays) {
    Boot();
    MakeCanvas();
    Create("Auto button sound")->AddComponent<PXAudio::AudioAutoButton>();
    struct Case {
        const char* tag;
        int pulses;
    };
    for (const Case& c : {Case{"Untagged", 1}, Case{"DontTriggerHaptic", 0}}) {
        SCOPED_TRACE(c.tag);
        engine::os::ResetHapticPulseCount();
        engine::GameObject* button = MakeControl<engine::Toggle>("Toggle", c.tag);
        Step();
        // Voices are counted just before the tap, so the check measures only the sound that this
        // tap starts.
        const std::size_t voices = Voices();
        TapCentre();
        EXPECT_EQ(Pulses(), c.pulses);
        EXPECT_EQ(Voices(), voices + 1) << "the automatic button sound ignores the haptics tag";
        // Removing the toggle leaves the centre free, so the next tap meets only the control of
        // its own case.
        engine::DestroyImmediate(button);
    }
}

// The backdrop is a plain image under the finger and not a control, so hitting some UI is not
// enough to cause a pulse.
TEST_F(HapticsTest, APressOffAnyControlGivesNoPulse) {
    Boot();
    MakeCanvas();
    MakeImage("Backdrop");
    Step();
    TapCentre();
    EXPECT_EQ(Pulses(), 0);
}

}  // namespace
