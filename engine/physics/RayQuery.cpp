/*
 * Narrows the shapes offered along one ray to the nearest hit and turns it into a RaycastHit. Each
 * hit kept shortens the reach for later shapes, so Result is asked only after the last one.
 */
#include "engine/physics/RayQuery.h"

#include "engine/physics/BulletConvert.h"
#include "engine/physics/RayShapes.h"
#include "engine/physics/Rigidbody.h"

namespace engine::rayquery {

bool HitsTriggers(QueryTriggerInteraction triggers) {
    switch (triggers) {
        case QueryTriggerInteraction::Ignore: return false;
        case QueryTriggerInteraction::Collide: return true;
        // Read at each call, so a changed global setting applies to the next query.
        case QueryTriggerInteraction::UseGlobal: break;
    }
    return Physics::queriesHitTriggers();
}

void NearestHit::Consider(Collider* candidate, const btTransform& pose, const btTransform& toShape,
                          const btCollisionShape& shape) {
    Consider(candidate, pose, toShape, toShape * m_origin, shape);
}

void NearestHit::Consider(Collider* candidate, const btTransform& pose, const btTransform& toShape,
                          const btVector3& originInShape, const btCollisionShape& shape) {
    // The direction is only rotated, not moved: it stays unit length, so distances in shape space
    // are world distances.
    const auto hit = RayHitShape(shape, originInShape, toShape.getBasis() * m_unit, reach());
    // `distance` starts at 0 and means nothing until a collider is held. With 5 held, a hit at 4
    // replaces it.
    if (!hit || (collider && hit->distance >= distance)) return;
    collider = candidate;
    distance = hit->distance;
    normal = pose.getBasis() * hit->normal;
}

std::optional<RaycastHit> NearestHit::Result(const Vector3& origin, const Vector3& unit) const {
    if (!collider) return std::nullopt;
    RaycastHit hit;
    hit.collider = collider;
    hit.rigidbody = collider->attachedRigidbody();
    hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &hit.collider->transform();
    hit.distance = Distance();
    hit.point = Point(origin, unit);
    // Normalizes a copy, as safeNormalize changes its vector in place and this method is const.
    hit.normal = bullet::FromBt(btVector3(normal).safeNormalize());
    return hit;
}

}  // namespace engine::rayquery
