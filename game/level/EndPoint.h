#pragma once

#include "engine/scene/ComponentBase.h"

// Marks where the winning run ends: its object's world position, handed to the game manager.
class EndPoint : public engine::Behaviour {
public:
    void Start() override;
};
