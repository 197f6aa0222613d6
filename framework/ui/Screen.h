#pragma once

#include "framework/core/singleton/BaseBehaviour.h"

namespace PXUserInterface {

// Base of every full-screen UI panel that the ScreenManager stacks. Both hooks are meant for
// controls (the device's back action, a click on the screen's dark backdrop) and pop the screen
// stack unless a screen overrides them.
class Screen : public PXCore::Utils::BaseBehaviour {
public:
    virtual void OnBackPressed();
    virtual void OnBlackClicked();
};

}  // namespace PXUserInterface
