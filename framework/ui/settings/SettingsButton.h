#pragma once

#include "framework/core/singleton/BaseBehaviour.h"

namespace PXUserInterface {

// The on-screen settings button: its press opens the settings pop-up.
class SettingsButton : public PXCore::Utils::BaseBehaviour {
public:
    // Bound to the button's press.
    void OnPress();
};

}  // namespace PXUserInterface
