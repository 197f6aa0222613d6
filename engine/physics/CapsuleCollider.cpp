/*
 * Turns a radius, an overall height and an axis into one of Bullet's three capsule shapes. The
 * setters check their arguments, while Reflect fills the fields directly, so BuildShape checks the
 * direction again.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include "engine/assets/Fields.h"
#include "engine/core/Log.h"
#include "engine/physics/ShapeDimension.h"

namespace engine {

void CapsuleCollider::SetRadius(float radius) {
    m_radius = CheckedDimension(radius, "capsule radius");
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    m_height = CheckedDimension(height, "capsule height");
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    // Throwing before the assignment leaves the previous direction in place.
    if (axis < 0 || axis > 2)
        throw std::invalid_argument("capsule direction " + std::to_string(axis) + " is not 0 (x), 1 (y) or 2 (z)");
    m_direction = axis;
    ShapeChanged();
}

void CapsuleCollider::Reflect(Fields& f) {
    Collider::Reflect(f);
    f("m_radius", m_radius);
    f("m_height", m_height);
    f("m_direction", m_direction);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const Vector3& scale) const {
    int axis = m_direction;
    if (axis < 0 || axis > 2) {
        Log::Error("Capsule collider on '" + name() + "' has direction " + std::to_string(axis) + "; using 1 (y)");
        axis = 1;
    }
    const float along = std::abs(scale[axis]);
    // A capsule's cross-section stays round, so the larger of the two other scales sets the
    // radius: along y, a scale of (2, 1, 3) gives 3. Absolute values let a mirrored object keep a
    // positive size.
    const float across = std::max(std::abs(scale[(axis + 1) % 3]), std::abs(scale[(axis + 2) % 3]));
    // Radius 0.5 and height 2 leave a straight part of 1; a height of 1 or less leaves 0, which is
    // a sphere.
    const float radius = UsableDimension(m_radius * across);
    // Bullet's height is the straight part between the caps.
    const float straight = std::max(UsableDimension(m_height * along) - 2.0f * radius, 0.0f);
    switch (axis) {
        case 0: return std::make_unique<btCapsuleShapeX>(radius, straight);
        case 2: return std::make_unique<btCapsuleShapeZ>(radius, straight);
        default: return std::make_unique<btCapsuleShape>(radius, straight);
    }
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::CapsuleCollider, "CapsuleCollider");
