#pragma once

#include "framework/core/singleton/BaseBehaviour.h"

namespace PXCore::UI {

// Turns the device's back action (Escape on the desktop) into the framework's system-back
// notification, once per frame in which it came in. The pop-up canvas carries one, so open
// pop-ups hear the back action; a scene may place one of its own where nothing else does.
class SystemBackRelay : public Utils::BaseBehaviour {
public:
    void Update() override;
};

}  // namespace PXCore::UI
