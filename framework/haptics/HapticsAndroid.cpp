#include "framework/haptics/HapticsAndroid.h"

#include "engine/os/SystemMemory.h"

namespace PXHaptics {

HapticsAndroid::HapticsAndroid()
    : HapticFeedbackConstantsKey(engine::os::GetStaticIntField("android.view.HapticFeedbackConstants", "VIRTUAL_KEY")),
      m_playerView(engine::os::GetPlayerView()) {}

bool HapticsAndroid::IsSupported() { return engine::os::SystemMemoryMB() >= MIN_SUPPORTED_MEMORY_MB; }

void HapticsAndroid::Trigger(HapticType /*type*/) {
    // Without the constant there is nothing meaningful to send; the OS's answer is of no use here.
    if (HapticFeedbackConstantsKey)
        engine::os::CallIntMethod(m_playerView, "performHapticFeedback", *HapticFeedbackConstantsKey);
}

}  // namespace PXHaptics
