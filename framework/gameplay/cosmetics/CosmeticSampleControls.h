#pragma once

#include <string>

#include "engine/scene/ComponentBase.h"

namespace PXGameplay {

// Button hooks of the cosmetics sample: an unlock is presented in the unlock pop-up, which awards
// and equips the item when it closes.
class CosmeticSampleControls : public engine::Behaviour {
public:
    void ShowUnlock(const std::string& clientID);
};

}  // namespace PXGameplay
