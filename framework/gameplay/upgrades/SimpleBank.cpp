#include "framework/gameplay/upgrades/SimpleBank.h"

#include <limits>

#include "engine/assets/ComponentRegistry.h"
#include "framework/core/services/Pallix.h"

namespace PXGameplay {

ENGINE_REGISTER_COMPONENT(SimpleBank, "SimpleBank");

void SimpleBank::Init() {
    m_money = PXCore::Pallix::GetLong(MONEY_KEY, 0);
    MoneyValueChanged.Send(m_money);
}

void SimpleBank::AddMoney(std::int64_t money, std::string_view) {
    std::int64_t sum = 0;
    // A sum past the 64-bit range stops at its end rather than wrapping into a debt.
    if (__builtin_add_overflow(m_money, money, &sum))
        sum = money > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    Store(sum);
}

void SimpleBank::OverrideMoney(std::int64_t money) { Store(money); }

bool SimpleBank::Purchase(std::int64_t cost) {
    // A negative price would pay coins in.
    if (cost < 0 || !CanAfford(cost)) return false;
    Store(m_money - cost);
    return true;
}

void SimpleBank::Store(std::int64_t money) {
    m_money = money;
    PXCore::Pallix::SetLong(MONEY_KEY, m_money);
    MoneyValueChanged.Send(m_money);
}

}  // namespace PXGameplay
