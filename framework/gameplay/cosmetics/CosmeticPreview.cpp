/*
 * Keeps a displayed copy of the equipped cosmetic and a status line up to date. While enabled it
 * listens to the unlock manager's static events, and both handlers, like the first frame, lead to
 * the same full rebuild from the cosmetic manager. The ids carried by the events are ignored.
 */
#include "framework/gameplay/cosmetics/CosmeticPreview.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Fields.h"
#include "engine/assets/Instantiate.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "framework/gameplay/cosmetics/CosmeticManager.h"

ENGINE_REGISTER_COMPONENT(PXGameplay::CosmeticPreview, "CosmeticPreview");

namespace PXGameplay {

namespace {

// Subscribing and unsubscribing both build their handler here, so the two calls name the same
// object and method.
UnlockManager::StringDelegate EquippedHandler(CosmeticPreview& preview) {
    return UnlockManager::StringDelegate::Bind(&preview, &CosmeticPreview::HandleCosmeticEquipped);
}

UnlockManager::StringDelegate UnlockedHandler(CosmeticPreview& preview) {
    return UnlockManager::StringDelegate::Bind(&preview, &CosmeticPreview::HandleCosmeticUnlocked);
}

}  // namespace

void CosmeticPreview::Reflect(engine::Fields& f) {
    Behaviour::Reflect(f);
    f("m_statusText", m_statusText);
}

void CosmeticPreview::OnEnable() {
    UnlockManager::CosmeticEquipped.Subscribe(EquippedHandler(*this));
    UnlockManager::CosmeticUnlocked.Subscribe(UnlockedHandler(*this));
}

void CosmeticPreview::OnDisable() {
    UnlockManager::CosmeticEquipped.Unsubscribe(EquippedHandler(*this));
    UnlockManager::CosmeticUnlocked.Unsubscribe(UnlockedHandler(*this));
}

// The cosmetic manager has read the stored lists on its own first frame, which comes earlier.
void CosmeticPreview::Start() { ShowEquipped(); }

void CosmeticPreview::HandleCosmeticEquipped(const std::string&) { ShowEquipped(); }

// An unlock without an equip still changes the count in the status text.
void CosmeticPreview::HandleCosmeticUnlocked(const std::string&) { ShowEquipped(); }

void CosmeticPreview::ShowEquipped() {
    CosmeticManager* cosmetics = CosmeticManager::Instance();
    const CosmeticManager::Item equipped = cosmetics->GetEquippedCosmetic();
    if (engine::GameObject* old = m_shownLook.Get()) engine::Destroy(old);
    // Cleared separately because an item without a template creates no new copy, and the reference
    // must not keep pointing at the destroyed one.
    m_shownLook.Reset();
    if (const engine::GameObject* look = cosmetics->GetEquipped())
        m_shownLook.Reset(engine::Instantiate(*look, &transform()));
    if (engine::Text* status = m_statusText.Get()) {
        // A null item, possible only when no default is configured, shows as "Nothing". An item
        // named Hat with 3 unlocks in an order of 8 reads "Hat  -  3 of 8 unlocked".
        status->SetText((equipped ? equipped->localKey : std::string("Nothing")) + "  -  " +
                        std::to_string(cosmetics->NumberOfUnlocks()) + " of " +
                        std::to_string(cosmetics->GetAllCosmetics().size()) + " unlocked");
    }
}

}  // namespace PXGameplay
