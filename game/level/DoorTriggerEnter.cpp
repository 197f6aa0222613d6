/*
 * When the player enters the volume, asks the door to open; the door checks its own lock.
 */
#include "game/level/DoorTriggerEnter.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/level/Door.h"

ENGINE_REGISTER_COMPONENT(DoorTriggerEnter, "DoorTriggerEnter");

void DoorTriggerEnter::OnTriggerEnter(engine::Collider& other) {
    if (IsPlayer(other)) TargetDoor().PlayOpenDoorAnimation();
}
