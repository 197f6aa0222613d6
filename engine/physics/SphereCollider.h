#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere; the largest axis of the object's scale scales its radius.
class SphereCollider : public Collider {
public:
    float radius() const { return m_radius; }
    void SetRadius(float radius);

    void Reflect(Fields& f) override;
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;

private:
    float m_radius = 0.5f;
};

}  // namespace engine
