#pragma once

#include <string_view>

#include "framework/core/singleton/BaseBehaviour.h"

namespace PXAudio {

// Clicks for every pressed UI control: when the pointer goes down on a selectable control, the
// sound list's AutoButton clip plays as a sound effect, unless sound effects are off or the
// control carries the opt-out tag.
class AudioAutoButton : public PXCore::Utils::BaseBehaviour {
public:
    static constexpr std::string_view DONT_TRIGGER_AUTO_SOUND_TAG = "DontTriggerAutoButtonSound";

    void LateUpdate() override;
};

}  // namespace PXAudio
