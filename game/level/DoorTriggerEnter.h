#pragma once

#include "game/level/DoorTrigger.h"

// Opens its door as the player comes near (a locked door stays shut).
class DoorTriggerEnter : public DoorTrigger {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};
