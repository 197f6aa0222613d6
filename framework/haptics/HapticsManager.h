#pragma once

#include <memory>
#include <string_view>

#include "engine/routine/Routine.h"
#include "framework/core/singleton/BaseBehaviour.h"
#include "framework/haptics/HapticType.h"
#include "framework/haptics/HapticsBase.h"

namespace PXHaptics {

// Short vibration pulses: single ones, bursts, and one for every pressed UI control. Every pulse
// needs a back-end, a capable device and the persisted switch on.
class HapticsManager : public PXCore::Utils::BaseBehaviour {
public:
    static constexpr std::string_view DONT_TRIGGER_HAPTIC_TAG = "DontTriggerHaptic";

    // Makes the platform back-end and asks it once whether the device is capable.
    void Initialise();
    // Uses the given back-end instead of the platform's.
    void Initialise(std::unique_ptr<HapticsBase> haptics);

    // The switch in the save store, on when never stored.
    bool Enabled() const;
    void SetEnabled(bool enabled);
    bool Supported() const { return m_supported; }

    void Trigger(HapticType type);
    // `amount` pulses, each followed by a random wait in [0, timeBetween) seconds of game time, or of
    // real time with useRealTime.
    void TriggerBurst(int amount, float timeBetween, HapticType type, bool useRealTime);

    // The automatic pulse for a pressed selectable control.
    void Update() override;

private:
    engine::Routine Burst(int amount, float timeBetween, HapticType type, bool useRealTime);

    std::unique_ptr<HapticsBase> m_haptics;
    bool m_supported = false;
};

}  // namespace PXHaptics
