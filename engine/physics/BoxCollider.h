#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// An axis-aligned box in the object's space, `size` metres across.
class BoxCollider : public Collider {
public:
    const Vector3& size() const { return m_size; }
    void SetSize(const Vector3& size);

    void Reflect(Fields& f) override;
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;

private:
    Vector3 m_size{1, 1, 1};
};

}  // namespace engine
