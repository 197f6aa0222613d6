/*
 * Adds a configurable amount, 100 by default, to the bank whenever PayIn runs. The label "pay_in"
 * goes with the payment to SimpleBank.
 */
#include "framework/gameplay/upgrades/CoinPayIn.h"

#include "engine/assets/ComponentRegistry.h"
#include "framework/gameplay/upgrades/SimpleBank.h"

namespace PXGameplay {

ENGINE_REGISTER_COMPONENT(CoinPayIn, "CoinPayIn");
ENGINE_REGISTER_METHOD(CoinPayIn, PayIn);

void CoinPayIn::Reflect(engine::Fields& f) {
    BaseBehaviour::Reflect(f);
    f("m_amount", m_amount);
}

void CoinPayIn::PayIn() { SimpleBank::Instance()->AddMoney(m_amount, "pay_in"); }

}  // namespace PXGameplay
