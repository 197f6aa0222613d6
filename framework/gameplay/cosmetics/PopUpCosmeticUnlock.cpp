/*
 * Presents one cosmetic and, if asked to, unlocks and equips it on closing. Config stores the
 * request and fills the optional widgets, after which either the timed routine or the close button
 * ends the pop-up. Both paths award the item before calling Close.
 */
#include "framework/gameplay/cosmetics/PopUpCosmeticUnlock.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Fields.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/gameplay/cosmetics/CosmeticManager.h"

ENGINE_REGISTER_COMPONENT(PXGameplay::PopUpCosmeticUnlock, "PopUpCosmeticUnlock");
ENGINE_REGISTER_METHOD(PXGameplay::PopUpCosmeticUnlock, OnCloseButtonPressed);

namespace PXGameplay {

void PopUpCosmeticUnlock::Reflect(engine::Fields& f) {
    PopUpBase::Reflect(f);
    f("m_displayImage", m_displayImage);
    f("m_displayName", m_displayName);
}

void PopUpCosmeticUnlock::Config(std::shared_ptr<const CosmeticData> unlockData, Callback closeCallback, bool autoClose,
                                 bool awardOnClose) {
    m_unlockData = std::move(unlockData);
    m_autoAwardUnlock = awardOnClose;
    m_closeCallback = std::move(closeCallback);
    // Without an item the widgets keep their content, and TryAwardPrize later does nothing.
    if (m_unlockData) {
        if (engine::Image* image = m_displayImage.Get()) image->SetSprite(m_unlockData->displayImage);
        if (engine::Text* name = m_displayName.Get()) name->SetText(m_unlockData->localKey);
    }
    // Started last, once the members the routine reads are set; the handle is kept so that the
    // close button can stop it.
    if (autoClose) m_autoClose = StartRoutine(CloseAfterDelay());
}

engine::Routine PopUpCosmeticUnlock::CloseAfterDelay() {
    co_await engine::WaitForSeconds{CLOSED_DELAY};
    TryAwardPrize();
    if (m_closeCallback) m_closeCallback();
    Close();
}

void PopUpCosmeticUnlock::OnCloseButtonPressed() {
    // Closed by hand: the timed close must not close it, or call back, a second time.
    StopRoutine(m_autoClose);
    TryAwardPrize();
    Close();
}

void PopUpCosmeticUnlock::TryAwardPrize() {
    if (!m_autoAwardUnlock || !m_unlockData) return;
    // The second argument equips the item as well as unlocking it.
    CosmeticManager::Instance()->UnlockItemWithClientID(m_unlockData->clientID, true);
}

}  // namespace PXGameplay
