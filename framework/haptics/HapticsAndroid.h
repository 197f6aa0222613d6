#pragma once

#include <cstdint>
#include <optional>

#include "engine/os/OsBridge.h"
#include "framework/haptics/HapticsBase.h"

namespace PXHaptics {

// Haptic feedback through the OS's player view: every pulse is a virtual-key press feedback.
class HapticsAndroid final : public HapticsBase {
public:
    static constexpr int MIN_SUPPORTED_MEMORY_MB = 1024;

    HapticsAndroid();

    // Devices with less memory than MIN_SUPPORTED_MEMORY_MB are too weak for haptics.
    bool IsSupported() override;
    void Trigger(HapticType type) override;

    // The OS constant sent with every pulse; empty when the OS does not know it.
    std::optional<std::int32_t> HapticFeedbackConstantsKey;

private:
    engine::os::PlayerView m_playerView;
};

}  // namespace PXHaptics
