#pragma once

#include "engine/scene/ComponentBase.h"

// The floating notice a picked-up key leaves above the player. Its animation floats it up and then
// hides it, and a hidden notice is done: it removes itself, so a notice per key picked up does not
// stay behind in the main scene for the rest of the run.
class KeyNotice : public engine::Behaviour {
public:
    void OnDisable() override;
};
