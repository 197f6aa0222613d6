/*
 * When the player leaves the volume, asks the door to close, whatever its lock state is.
 */
#include "game/level/DoorTriggerExit.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/level/Door.h"

ENGINE_REGISTER_COMPONENT(DoorTriggerExit, "DoorTriggerExit");

void DoorTriggerExit::OnTriggerExit(engine::Collider& other) {
    if (IsPlayer(other)) TargetDoor().PlayCloseDoorAnimation();
}
