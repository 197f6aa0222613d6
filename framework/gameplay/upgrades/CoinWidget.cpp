/*
 * Shows the bank's money as a number that rolls towards its new value. The bank's change event
 * sets the target m_value, and the Roll routine moves the shown m_followValue towards it tick by
 * tick, with Refresh writing the text. Start must run first, because it subscribes, takes the
 * opening amount and starts the routine.
 */
#include "framework/gameplay/upgrades/CoinWidget.h"

#include <algorithm>
#include <cstdint>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "framework/core/services/Pallix.h"
#include "framework/gameplay/upgrades/SimpleBank.h"

namespace PXGameplay {

ENGINE_REGISTER_COMPONENT(CoinWidget, "CoinWidget");

namespace {

// Subscribing and unsubscribing both build their delegate here, so they name the same object and
// method.
SimpleBank::MoneyDelegate MoneyHandler(CoinWidget& widget) {
    return SimpleBank::MoneyDelegate::Bind(&widget, &CoinWidget::HandleMoneyValueChanged);
}

// `from` moved towards `to` by the gap divided by `divisor` (truncated), or by 1 when that is 0.
// The gap is taken as an unsigned magnitude: between two 64-bit amounts it may exceed the signed
// range, while the step never passes `to`, so the result fits.
std::int64_t StepTowards(std::int64_t from, std::int64_t to, std::int32_t divisor) {
    // Unsigned arithmetic wraps, so the differences and sums below also come out right for
    // negative amounts.
    const auto start = static_cast<std::uint64_t>(from);
    const auto target = static_cast<std::uint64_t>(to);
    const bool up = to > from;
    const std::uint64_t gap = up ? target - start : start - target;
    // From 100 to 200 with divisor 4 the step is 25, giving 125, and then 75 / 4 = 18, giving 143.
    // At 197 the gap of 3 divides to 0, so the step becomes 1. The caller must pass different
    // amounts, since a gap of 0 would still move by 1, and a divisor of at least 1.
    const std::uint64_t step = std::max<std::uint64_t>(gap / static_cast<std::uint64_t>(divisor), 1);
    return static_cast<std::int64_t>(up ? start + step : start - step);
}

}  // namespace

// The rolling amounts are not listed because Start takes them from the bank.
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
    // Target and shown amount start equal, so the counter opens on the current money without
    // rolling.
    m_value = m_followValue = SimpleBank::Instance()->Money();
    Refresh();
    StartRoutine(Roll());
    // A configured 0 would make StepTowards divide by zero.
    m_valueInterpSpeed = std::max(m_valueInterpSpeed, 1);
}

void CoinWidget::OnDestroy() {
    BaseBehaviour::OnDestroy();
    // OnDestroy can run on a widget that never started and so has nothing to unsubscribe.
    if (m_subscribed) SimpleBank::MoneyValueChanged.Unsubscribe(MoneyHandler(*this));
}

void CoinWidget::HandleMoneyValueChanged(std::int64_t money) {
    if (money == m_value) return;
    // A change during a roll first jumps to the previous target: showing 150 on the way to 200, a
    // new amount of 300 makes the display continue from 200.
    m_followValue = m_value;
    m_value = money;
    Refresh();
}

engine::Routine CoinWidget::Roll() {
    for (;;) {
        // The wait comes before the check, so the loop also pauses on ticks where nothing changes.
        co_await engine::WaitForSeconds{m_valueDelay};
        if (m_followValue == m_value) continue;
        m_followValue = StepTowards(m_followValue, m_value, m_valueInterpSpeed);
        if (m_hapticsEnabled) {
            m_hapticTimer += engine::Time::deltaTime();
            if (m_hapticTimer >= m_timeBetweenHaptics) {
                PXCore::Pallix::TriggerHaptics(m_hapticType);
                // Subtracting the interval instead of clearing the timer carries the excess over
                // to the next pulse.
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
