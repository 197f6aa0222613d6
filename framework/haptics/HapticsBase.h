#pragma once

#include "framework/haptics/HapticType.h"

namespace PXHaptics {

// A platform's haptic-feedback back-end.
class HapticsBase {
public:
    virtual ~HapticsBase() = default;
    virtual bool IsSupported() = 0;
    virtual void Trigger(HapticType type) = 0;
};

}  // namespace PXHaptics
