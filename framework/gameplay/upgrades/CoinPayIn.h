#pragma once

#include <cstdint>

#include "engine/assets/Fields.h"
#include "framework/core/singleton/BaseBehaviour.h"

namespace PXGameplay {

// A button handler that pays a fixed number of coins into the bank.
class CoinPayIn : public PXCore::Utils::BaseBehaviour {
public:
    void PayIn();
    void Reflect(engine::Fields& f) override;

private:
    std::int64_t m_amount = 100;
};

}  // namespace PXGameplay
