/*
 * Finds the door through the trigger's parent and gives derived triggers the player test and
 * access to that door.
 */
#include "game/level/DoorTrigger.h"

#include <stdexcept>

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/level/Door.h"

void DoorTrigger::Awake() {
    const engine::Transform* parent = transform().parent();
    m_door.Reset(parent ? parent->gameObject().GetComponentInChildren<Door>() : nullptr);
}

bool DoorTrigger::IsPlayer(const engine::Collider& other) { return other.gameObject().CompareTag(PLAYER_TAG); }

Door& DoorTrigger::TargetDoor() const {
    if (Door* door = m_door.Get()) return *door;
    // A missing door is reported at first use, not in Awake, which just stores null.
    throw std::logic_error("door trigger '" + name() + "' has no active Door beside it under its parent");
}
