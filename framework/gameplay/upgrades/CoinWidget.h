#pragma once

#include <cstdint>
#include <string>

#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "framework/core/singleton/BaseBehaviour.h"
#include "framework/haptics/HapticType.h"

namespace engine {
class Text;
}

namespace PXGameplay {

// The coin counter: rolls the shown amount towards the bank's, a share of the gap per tick and the
// last coins one at a time, with light haptic pulses while it rolls.
class CoinWidget : public PXCore::Utils::BaseBehaviour {
public:
    void Start() override;
    void OnDestroy() override;
    void Reflect(engine::Fields& f) override;

    void HandleMoneyValueChanged(std::int64_t money);

    std::int64_t shownAmount() const { return m_followValue; }
    std::int64_t targetAmount() const { return m_value; }

private:
    engine::Routine Roll();
    void Refresh();

    engine::Ref<engine::Text> m_currentMoney;
    std::string m_currencyPrefix;
    std::string m_currencySuffix;
    // The gap is divided by this at each tick; at least 1.
    std::int32_t m_valueInterpSpeed = 4;
    // Seconds between ticks.
    float m_valueDelay = 0.03f;
    bool m_hapticsEnabled = false;
    float m_timeBetweenHaptics = 0.2f;
    PXHaptics::HapticType m_hapticType = PXHaptics::HapticType::LIGHT;

    std::int64_t m_value = 0;
    std::int64_t m_followValue = 0;
    float m_hapticTimer = 0.0f;
    bool m_subscribed = false;
};

}  // namespace PXGameplay
