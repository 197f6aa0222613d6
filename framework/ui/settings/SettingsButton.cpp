/*
 * Opens the settings pop-up on a press by having PopUpBase show the prefab that
 * PopUpSettings::PREFAB_NAME names, as a PopUpSettings.
 */
#include "framework/ui/settings/SettingsButton.h"

#include "engine/assets/ComponentRegistry.h"
#include "framework/ui/settings/PopUpSettings.h"

ENGINE_REGISTER_COMPONENT(PXUserInterface::SettingsButton, "SettingsButton");
ENGINE_REGISTER_METHOD(PXUserInterface::SettingsButton, OnPress);

namespace PXUserInterface {

void SettingsButton::OnPress() { PXCore::UI::PopUpBase::ShowPopup<PopUpSettings>(PopUpSettings::PREFAB_NAME); }

}  // namespace PXUserInterface
