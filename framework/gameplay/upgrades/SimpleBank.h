#pragma once

#include <cstdint>
#include <string_view>

#include "framework/core/events/Event.h"
#include "framework/core/singleton/SingletonComponent.h"

namespace PXGameplay {

// The player's coins. Every change is stored at once and then announced with the new amount; the
// stored amount is read and announced once when the bank starts.
class SimpleBank : public PXCore::SingletonComponent<SimpleBank> {
public:
    static constexpr const char* MONEY_KEY = "simple_bank_money";
    using MoneyDelegate = PXCore::Handler<std::int64_t>;

    static inline PXCore::Event<MoneyDelegate> MoneyValueChanged{"SimpleBank::MoneyValueChanged"};

    void Init() override;

    std::int64_t Money() const { return m_money; }
    // `context` names where the coins came from; the bank keeps no record of it.
    void AddMoney(std::int64_t money, std::string_view context);
    void OverrideMoney(std::int64_t money);
    // Pays `cost` when the bank holds at least that much; otherwise, or for a negative cost,
    // changes nothing.
    bool Purchase(std::int64_t cost);
    bool CanAfford(std::int64_t cost) const { return m_money >= cost; }

private:
    void Store(std::int64_t money);

    std::int64_t m_money = 0;
};

}  // namespace PXGameplay
