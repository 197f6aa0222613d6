#pragma once

#include "engine/core/Vector3.h"
#include "engine/scene/ComponentBase.h"
#include "engine/scene/Ref.h"

namespace engine {
class GameObject;
}

// A key lying in the level: spins in place until the player's inventory picks it up.
class Key : public engine::Behaviour {
public:
    void Update() override;

    // Turns the key about its own up axis by m_rotationSpeed degrees per second of this frame.
    void Rotate();
    // Shows the notice above `playerPos` (at the template's own height) and removes the key.
    void SpawnKeyCanvas(const engine::Vector3& playerPos);
    void Destroy();

    void Reflect(engine::Fields& f) override;

private:
    float m_rotationSpeed = 0.0f;
    engine::Ref<engine::GameObject> m_keyCanvas;
};
