#include "framework/gameplay/upgrades/SimpleBank.h"

#include "engine/assets/ComponentRegistry.h"
#include "framework/core/services/Pallix.h"

namespace PXGameplay {

ENGINE_REGISTER_COMPONENT(SimpleBank, "SimpleBank");

void SimpleBank::Init() {
    m_money = PXCore::Pallix::GetLong(MONEY_KEY, 0);
    MoneyValueChanged.Send(m_money);
}

void SimpleBank::AddMoney(std::int64_t money, std::string_view) { Store(m_money + money); }

void SimpleBank::OverrideMoney(std::int64_t money) { Store(money); }

bool SimpleBank::Purchase(std::int64_t cost) {
    if (!CanAfford(cost)) return false;
    Store(m_money - cost);
    return true;
}

void SimpleBank::Store(std::int64_t money) {
    m_money = money;
    PXCore::Pallix::SetLong(MONEY_KEY, m_money);
    MoneyValueChanged.Send(m_money);
}

}  // namespace PXGameplay
