/*
 * Opens the unlock pop-up for an item of the order that is still locked, and only logs a line for
 * any other id. Nothing is unlocked here: the pop-up awards the item as it closes.
 */
#include "framework/gameplay/cosmetics/CosmeticSampleControls.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "framework/core/ui/PopUpBase.h"
#include "framework/gameplay/cosmetics/CosmeticManager.h"
#include "framework/gameplay/cosmetics/PopUpCosmeticUnlock.h"

ENGINE_REGISTER_COMPONENT(PXGameplay::CosmeticSampleControls, "CosmeticSampleControls");
ENGINE_REGISTER_METHOD(PXGameplay::CosmeticSampleControls, ShowUnlock);

namespace PXGameplay {

void CosmeticSampleControls::ShowUnlock(const std::string& clientID) {
    CosmeticManager* cosmetics = CosmeticManager::Instance();
    if (!cosmetics->IsClientIDValid(clientID) || cosmetics->HasUnlockedCosmetic(clientID)) {
        engine::Log::Info("Cosmetics sample: \"" + clientID + "\" is unlocked already or not sold");
        return;
    }
    auto* popup = PXCore::UI::PopUpBase::ShowPopup<PopUpCosmeticUnlock>(PopUpCosmeticUnlock::PREFAB_NAME);
    // No callback is passed; the two flags request the timed close and the award.
    if (popup) popup->Config(cosmetics->GetCosmeticFromClientID(clientID), {}, true, true);
}

}  // namespace PXGameplay
