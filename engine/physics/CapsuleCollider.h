#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule along one local axis (`direction` 0 = x, 1 = y, 2 = z). `height` is the whole length
// including both caps; below twice the radius the capsule is a sphere.
class CapsuleCollider : public Collider {
public:
    float radius() const { return m_radius; }
    void SetRadius(float radius);
    float height() const { return m_height; }
    void SetHeight(float height);
    int direction() const { return m_direction; }
    void SetDirection(int axis);

    void Reflect(Fields& f) override;
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;

private:
    float m_radius = 0.5f;
    float m_height = 2.0f;
    int m_direction = 1;
};

}  // namespace engine
