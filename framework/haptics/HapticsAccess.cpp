/*
 * Forwards haptic requests to the HapticsManager, which is looked up afresh on each call. With no
 * manager, the triggers and SetEnabled do nothing and both queries answer false.
 */
#include "framework/core/services/Vavivaza.h"
#include "framework/haptics/HapticsManager.h"

namespace PXCore {

void HapticsAccess::TriggerHaptics(PXHaptics::HapticType type) const {
    if (auto* manager = hapticsManager()) manager->Trigger(type);
}

void HapticsAccess::TriggerHapticsBurst(int hapticBurstAmount, float timeBetweenHapticsBurst,
                                        PXHaptics::HapticType hapticType, bool useRealTime) const {
    if (auto* manager = hapticsManager())
        manager->TriggerBurst(hapticBurstAmount, timeBetweenHapticsBurst, hapticType, useRealTime);
}

bool HapticsAccess::GetSupported() const {
    const auto* manager = hapticsManager();
    return manager && manager->Supported();
}

// False can mean a missing manager as well as a switch that is off, so it may stay false after
// SetEnabled(true).
bool HapticsAccess::GetEnabled() const {
    const auto* manager = hapticsManager();
    return manager && manager->Enabled();
}

void HapticsAccess::SetEnabled(bool enabled) const {
    if (auto* manager = hapticsManager()) manager->SetEnabled(enabled);
}

}  // namespace PXCore
