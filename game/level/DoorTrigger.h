#pragma once

#include "engine/scene/ComponentBase.h"
#include "engine/scene/Ref.h"

class Door;

// A trigger volume beside a door that reacts to the player's body only. Its door is the first
// active Door at or below the trigger's parent object, found when the trigger is created.
class DoorTrigger : public engine::Behaviour {
public:
    static constexpr const char* PLAYER_TAG = "Player";

    void Awake() override;

protected:
    static bool IsPlayer(const engine::Collider& other);
    Door& TargetDoor() const;

private:
    engine::Ref<Door> m_door;
};
