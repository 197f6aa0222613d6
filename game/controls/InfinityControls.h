#pragma once

#include "engine/assets/Fields.h"
#include "engine/core/Vector3.h"
#include "engine/scene/ComponentBase.h"
#include "engine/scene/Ref.h"

namespace engine {
class Camera;
class Rigidbody;
}  // namespace engine

// Endless-runner steering: press anywhere and drag; the object's body is pushed along the drag
// direction on the ground plane (screen right is world +x, screen up world +z), with a force of
// the same size however long the drag, optionally turning to face where it is pushed.
class InfinityControls : public engine::Behaviour {
public:
    enum class Direction { NON_INVERT = 1, INVERT = -1 };

    const engine::Vector3& GetMoveDirecrtion() const { return m_directionVec; }
    float GetSpeed() const { return m_speed; }
    void MoveInDirection(const engine::Vector3& dir);

    void SetDirection(Direction direction) { m_direction = direction; }
    void SetSetLookAt(bool lookAt) { m_setLookAt = lookAt; }

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void Reflect(engine::Fields& f) override;

private:
    // The pointer in viewport units of the main camera (the whole screen without one).
    engine::Vector3 PointerViewportPosition() const;
    float Sign() const { return static_cast<float>(static_cast<int>(m_direction)); }

    float m_speed = 10.0f;
    float m_rotationLerp = 0.5f;
    Direction m_direction = Direction::NON_INVERT;
    bool m_setLookAt = false;
    engine::Ref<engine::Rigidbody> m_body;
    engine::Ref<engine::Camera> m_camera;
    engine::Vector3 m_initialMousePress = engine::Vector3::zero();
    engine::Vector3 m_directionVec = engine::Vector3::zero();
};

ENGINE_ENUM_NAMES(InfinityControls::Direction, {"NON_INVERT", InfinityControls::Direction::NON_INVERT},
                  {"INVERT", InfinityControls::Direction::INVERT});
