/*
 * Polls the engine's back input in Update and forwards it as an event, so listeners need no
 * polling of their own.
 */
#include "framework/core/ui/SystemBackRelay.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "framework/core/ui/CoreEvents.h"

ENGINE_REGISTER_COMPONENT(PXCore::UI::SystemBackRelay, "SystemBackRelay");

namespace PXCore::UI {

void SystemBackRelay::Update() {
    if (engine::Input::backPressed()) Events::CoreEvents::SendSystemBackPressed();
}

}  // namespace PXCore::UI
