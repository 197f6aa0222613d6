/*
 * Builds a Bullet box shape from a size in the object's space and the scale it is given.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include "engine/assets/Fields.h"
#include "engine/physics/ShapeDimension.h"

namespace engine {

void BoxCollider::SetSize(const Vector3& size) {
    m_size = {CheckedDimension(size.x, "box size x"), CheckedDimension(size.y, "box size y"),
              CheckedDimension(size.z, "box size z")};
    ShapeChanged();
}

void BoxCollider::Reflect(Fields& f) {
    Collider::Reflect(f);
    // Loading writes the field without CheckedDimension, so BuildShape passes each scaled size
    // through UsableDimension.
    f("m_size", m_size);
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const Vector3& scale) const {
    const btVector3 half(UsableDimension(m_size.x * scale.x) * 0.5f, UsableDimension(m_size.y * scale.y) * 0.5f,
                         UsableDimension(m_size.z * scale.z) * 0.5f);
    // A box 0.02 thick has a half extent of 0.01 and so gets a margin of 0.01 instead of 0.04.
    auto box = std::make_unique<btBoxShape>(half);
    // The margin lies inside the box; thin boxes need a thinner one to keep their size.
    box->setMargin(std::min({btScalar(0.04), half.x(), half.y(), half.z()}));
    return box;
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::BoxCollider, "BoxCollider");
