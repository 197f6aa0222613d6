/*
 * Checks calls that answer Android lookups by name: one constant is known, and one method on the
 * player view counts a pulse and runs the rumble hook. The pulse count and the hook outlive a
 * test, so tests that use them reset the count first and clear the hook at the end.
 */
#include "engine/os/OsBridge.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine::os {
namespace {

TEST(OsBridge, KnowsOnlyTheHapticVirtualKeyConstant) {
    // Class and field must both match: the right class with another field gives nullopt, and so
    // does the right field on another class.
    EXPECT_EQ(GetStaticIntField("android.view.HapticFeedbackConstants", "VIRTUAL_KEY"), 1);
    EXPECT_EQ(GetStaticIntField("android.view.HapticFeedbackConstants", "LONG_PRESS"), std::nullopt);
    EXPECT_EQ(GetStaticIntField("android.view.View", "VIRTUAL_KEY"), std::nullopt);
    EXPECT_EQ(GetStaticIntField("", ""), std::nullopt);
}

TEST(OsBridge, HapticFeedbackCountsPulsesAndRumbles) {
    ResetHapticPulseCount();
    std::vector<int> rumbles;
    SetRumbleHook([&](int durationMs) { rumbles.push_back(durationMs); });
    const PlayerView view = GetPlayerView();
    ASSERT_TRUE(view.valid());

    EXPECT_TRUE(CallIntMethod(view, "performHapticFeedback", 1));
    EXPECT_TRUE(CallIntMethod(view, "performHapticFeedback", 1));
    EXPECT_EQ(HapticPulseCount(), 2);
    EXPECT_EQ(rumbles, (std::vector<int>{HAPTIC_RUMBLE_MS, HAPTIC_RUMBLE_MS}));

    ResetHapticPulseCount();
    EXPECT_EQ(HapticPulseCount(), 0);
    // The hook refers to the local vector, so it is cleared before the vector goes; the next pulse
    // leaves the size at 2.
    SetRumbleHook(nullptr);
    EXPECT_TRUE(CallIntMethod(view, "performHapticFeedback", 1)) << "a pulse without a controller still counts";
    EXPECT_EQ(HapticPulseCount(), 1);
    EXPECT_EQ(rumbles.size(), 2u);
}

TEST(OsBridge, UnknownMethodsAndInvalidViewsDoNothing) {
    ResetHapticPulseCount();
    int rumbles = 0;
    SetRumbleHook([&](int) { ++rumbles; });

    EXPECT_FALSE(CallIntMethod(GetPlayerView(), "performLongClick", 1));
    EXPECT_FALSE(CallIntMethod(PlayerView{}, "performHapticFeedback", 1));
    EXPECT_EQ(HapticPulseCount(), 0);
    EXPECT_EQ(rumbles, 0);
    SetRumbleHook(nullptr);
}

}  // namespace
}  // namespace engine::os
