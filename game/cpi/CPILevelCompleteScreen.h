#pragma once

#include "engine/scene/ComponentBase.h"

// The showcase's level-complete panel; its continue control plays the scene again from the start.
class CPILevelCompleteScreen : public engine::Behaviour {
public:
    void PressedContinue();
};
