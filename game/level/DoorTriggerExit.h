#pragma once

#include "game/level/DoorTrigger.h"

// Swings its door shut once the player has left the volume, locked or not.
class DoorTriggerExit : public DoorTrigger {
public:
    void OnTriggerExit(engine::Collider& other) override;
};
