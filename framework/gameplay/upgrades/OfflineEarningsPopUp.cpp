/*
 * Offers coins for time spent away and pays them into the bank once. Configure works out and shows
 * the amount, and the continue button resets the offline time, pays and closes. The static
 * s_isShowing is shared by all instances and follows an offer from Awake until it is continued or
 * destroyed.
 */
#include "framework/gameplay/upgrades/OfflineEarningsPopUp.h"

#include <algorithm>
#include <limits>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Mathf.h"
#include "engine/ui/Text.h"
#include "framework/gameplay/upgrades/NumberFormat.h"
#include "framework/gameplay/upgrades/SimpleBank.h"
#include "framework/gameplay/upgrades/UpgradeManager.h"

namespace PXGameplay {

ENGINE_REGISTER_COMPONENT(OfflineEarningsPopUp, "OfflineEarningsPopUp");
ENGINE_REGISTER_METHOD(OfflineEarningsPopUp, OnContinueButtonPressed);

void OfflineEarningsPopUp::Reflect(engine::Fields& f) {
    PopUpBase::Reflect(f);
    f("m_amountUI", m_amountUI);
    f("m_earnedAmountFormat", m_earnedAmountFormat);
    f("m_symbol", m_symbol);
}

void OfflineEarningsPopUp::Awake() { s_isShowing = true; }

void OfflineEarningsPopUp::OnDestroy() {
    PopUpBase::OnDestroy();
    // Closed some other way than by continuing (the back action): a later absence may offer again.
    s_isShowing = false;
}

void OfflineEarningsPopUp::Configure(std::int32_t time, float earningsPerMinute) {
    // Part minutes are dropped: 150 seconds at a rate of 10.4 count as 2 minutes at 10, giving 20,
    // and less than 60 seconds gives 0. The product is taken in 64 bits because two 32-bit factors
    // can exceed 32 bits.
    const std::int64_t amount = std::int64_t{engine::Mathf::RoundToInt(earningsPerMinute)} * (time / 60);
    // Brings the result back into the range of m_amount; without it the narrowing cast could
    // change the value.
    m_amount = static_cast<std::int32_t>(std::clamp<std::int64_t>(amount, std::numeric_limits<std::int32_t>::min(),
                                                                  std::numeric_limits<std::int32_t>::max()));
    if (m_amountUI) m_amountUI->SetText(m_symbol + FormatNumber(m_amount, m_earnedAmountFormat));
}

void OfflineEarningsPopUp::OnContinueButtonPressed() {
    // Set before any other work, m_paid lets a second press during closing neither reset the time
    // nor pay again.
    if (m_paid) return;
    m_paid = true;
    UpgradeManager::Instance()->ResetOfflineTime();
    SimpleBank::Instance()->AddMoney(m_amount, "offline_earnings");
    Close();
    // Also cleared here, so that IsShowing turns false without relying on when the closed pop-up
    // is destroyed.
    s_isShowing = false;
}

}  // namespace PXGameplay
