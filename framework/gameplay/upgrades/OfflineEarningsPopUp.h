#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Ref.h"
#include "framework/core/ui/PopUpBase.h"

namespace engine {
class Text;
}

namespace PXGameplay {

// Offers the coins earned while the app was away; its continue button pays them in.
class OfflineEarningsPopUp : public PXCore::UI::PopUpBase {
public:
    // True while an offer exists.
    static bool IsShowing() { return s_isShowing; }

    void Awake() override;
    void OnDestroy() override;
    void Reflect(engine::Fields& f) override;

    // `time` in seconds; the offer is the rate rounded to whole coins times the whole minutes.
    void Configure(std::int32_t time, float earningsPerMinute);
    // Pays the offer in once and closes; later presses while it closes do nothing.
    void OnContinueButtonPressed();

    std::int32_t amount() const { return m_amount; }

private:
    engine::Ref<engine::Text> m_amountUI;
    std::string m_earnedAmountFormat = "#,##0";
    std::string m_symbol = "$";
    std::int32_t m_amount = 0;
    bool m_paid = false;

    static inline bool s_isShowing = false;
};

}  // namespace PXGameplay
