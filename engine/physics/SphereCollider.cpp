/*
 * Keeps a sphere's radius, checked when set, and builds the Bullet sphere from it and the object's
 * scale.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "engine/assets/Fields.h"
#include "engine/physics/ShapeDimension.h"

namespace engine {

void SphereCollider::SetRadius(float radius) {
    m_radius = CheckedDimension(radius, "sphere radius");
    ShapeChanged();
}

void SphereCollider::Reflect(Fields& f) {
    Collider::Reflect(f);
    f("m_radius", m_radius);
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const Vector3& scale) const {
    // Absolute values let a mirrored axis count: scale (-3, 1, 2) with radius 0.5 gives 1.5.
    const float largest = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    return std::make_unique<btSphereShape>(UsableDimension(m_radius * largest));
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::SphereCollider, "SphereCollider");
