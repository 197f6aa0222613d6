#include "framework/gameplay/upgrades/CoinWidget.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "framework/core/services/Pallix.h"
#include "framework/gameplay/upgrades/SimpleBank.h"

namespace PXGameplay {

ENGINE_REGISTER_COMPONENT(CoinWidget, "CoinWidget");

namespace {

SimpleBank::MoneyDelegate MoneyHandler(CoinWidget& widget) {
    return SimpleBank::MoneyDelegate::Bind(&widget, &CoinWidget::HandleMoneyValueChanged);
}

}  // namespace

void CoinWidget::Reflect(engine::Fields& f) {
    BaseBehaviour::Reflect(f);
    f("m_currentMoney", m_currentMoney);
    f("m_currencyPrefix", m_currencyPrefix);
    f("m_currencySuffix", m_currencySuffix);
    f("m_valueInterpSpeed", m_valueInterpSpeed);
    f("m_valueDelay", m_valueDelay);
    f("m_hapticsEnabled", m_hapticsEnabled);
    f("m_timeBetweenHaptics", m_timeBetweenHaptics);
    f("m_hapticType", m_hapticType);
}

void CoinWidget::Start() {
    SimpleBank::MoneyValueChanged.Subscribe(MoneyHandler(*this));
    m_subscribed = true;
    m_value = m_followValue = SimpleBank::Instance()->Money();
    Refresh();
    StartRoutine(Roll());
    m_valueInterpSpeed = std::max(m_valueInterpSpeed, 1);
}

void CoinWidget::OnDestroy() {
    BaseBehaviour::OnDestroy();
    if (m_subscribed) SimpleBank::MoneyValueChanged.Unsubscribe(MoneyHandler(*this));
}

void CoinWidget::HandleMoneyValueChanged(std::int64_t money) {
    if (money == m_value) return;
    m_followValue = m_value;
    m_value = money;
    Refresh();
}

engine::Routine CoinWidget::Roll() {
    for (;;) {
        co_await engine::WaitForSeconds{m_valueDelay};
        if (m_followValue == m_value) continue;
        const std::int64_t step = (m_value - m_followValue) / m_valueInterpSpeed;
        if (step != 0) {
            m_followValue += step;
        } else {
            m_followValue += m_value > m_followValue ? 1 : -1;
        }
        if (m_hapticsEnabled) {
            m_hapticTimer += engine::Time::deltaTime();
            if (m_hapticTimer >= m_timeBetweenHaptics) {
                PXCore::Pallix::TriggerHaptics(m_hapticType);
                m_hapticTimer -= m_timeBetweenHaptics;
            }
        }
        Refresh();
    }
}

void CoinWidget::Refresh() {
    if (m_currentMoney) m_currentMoney->SetText(m_currencyPrefix + std::to_string(m_followValue) + m_currencySuffix);
}

}  // namespace PXGameplay
