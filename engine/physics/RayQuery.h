#pragma once

#include <optional>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/Bindings.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"

namespace engine {

class PhysicsWorld;

// What the ray queries share: which colliders they may report, and the nearest shape a ray met.
namespace rayquery {

// Rays are cut here: Bullet works in single precision and an endless ray has no end point.
inline constexpr float kLongestRay = 100000.0f;

// Which colliders a query may report.
struct QueryFilter {
    int layerMask;
    bool hitTriggers;
    bool ignoreRaycastLayer;

    // Both are asked for every candidate of every query: kept inline.
    bool Accepts(const Collider* collider) const {
        if (!collider) return false;
        const int layer = collider->gameObject().layer();
        if (ignoreRaycastLayer && layer == LayerMask::IgnoreRaycastLayer) return false;
        if (!LayerMask::Contains(layerMask, layer)) return false;
        return hitTriggers || !collider->isTrigger();
    }
    // Standalone colliders can be turned away before any shape test; a body's parts are checked one by one.
    bool MayAccept(const btBroadphaseProxy& proxy) const {
        const auto* object = static_cast<const btCollisionObject*>(proxy.m_clientObject);
        if (static_cast<BodyOwner>(object->getUserIndex()) != BodyOwner::Collider) return true;
        return Accepts(static_cast<const Collider*>(object->getUserPointer()));
    }
};

bool HitsTriggers(QueryTriggerInteraction triggers);

// Calls `visit(object, childIndex, pose, shape)` for every shape behind a broadphase entry the
// filter may accept: each child of a compound body at its world pose, or the object's own shape.
template <class Visit>
void ForEachCandidateShape(const btBroadphaseProxy& proxy, const QueryFilter& filter, Visit&& visit) {
    if (!(proxy.m_collisionFilterGroup & PhysicsGroup::All) || !filter.MayAccept(proxy)) return;
    const auto* object = static_cast<const btCollisionObject*>(proxy.m_clientObject);
    const btCollisionShape& shape = *object->getCollisionShape();
    if (shape.isCompound()) {
        const auto& compound = static_cast<const btCompoundShape&>(shape);
        for (int i = 0; i < compound.getNumChildShapes(); ++i)
            visit(*object, i, object->getWorldTransform() * compound.getChildTransform(i), *compound.getChildShape(i));
    } else {
        visit(*object, 0, object->getWorldTransform(), shape);
    }
}

// The nearest accepted shape met so far along one ray of unit direction `unit`.
class NearestHit {
public:
    NearestHit(const btVector3& origin, const btVector3& unit, btScalar length)
        : m_origin(origin), m_unit(unit), m_length(length) {}

    // Tests one shape placed at `pose` (`toShape` is its inverse); on a tie the earlier one stays.
    void Consider(Collider* candidate, const btTransform& pose, const btTransform& toShape,
                  const btCollisionShape& shape);
    // The same, with the ray's origin already taken into the shape's space (`toShape` applied to
    // it): many rays from one point test the same shape from there.
    void Consider(Collider* candidate, const btTransform& pose, const btTransform& toShape,
                  const btVector3& originInShape, const btCollisionShape& shape);
    // How far a shape may still be to count.
    btScalar reach() const { return collider ? distance : m_length; }
    // The hit as queries report it, measured from `origin` along `unit` (the caller's vectors).
    std::optional<RaycastHit> Result(const Vector3& origin, const Vector3& unit) const;
    // The hit's distance and point as Result reports them.
    float Distance() const { return static_cast<float>(distance); }
    Vector3 Point(const Vector3& origin, const Vector3& unit) const { return origin + unit * Distance(); }

    Collider* collider = nullptr;
    btScalar distance = 0;
    btVector3 normal{0, 0, 0};

private:
    btVector3 m_origin;
    btVector3 m_unit;
    btScalar m_length;
};

}  // namespace rayquery
}  // namespace engine
