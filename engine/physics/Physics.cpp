#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/Bindings.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using bullet::FromBt;
using bullet::ToBt;

namespace {

bool s_queriesHitTriggers = true;
const Vector3 kDefaultGravity{0, -9.81f, 0};
// Rays are cut here: Bullet works in single precision and an endless ray has no end point.
constexpr float kLongestRay = 100000.0f;

// Which colliders a query may report.
struct QueryFilter {
    int layerMask;
    bool hitTriggers;
    bool ignoreRaycastLayer;

    bool Accepts(const Collider* collider) const {
        if (!collider) return false;
        const int layer = collider->gameObject().layer();
        if (ignoreRaycastLayer && layer == LayerMask::IgnoreRaycastLayer) return false;
        if (!LayerMask::Contains(layerMask, layer)) return false;
        return hitTriggers || !collider->isTrigger();
    }
    // Standalone colliders can be turned away before any shape test; a body's parts are checked one by one.
    bool MayAccept(const btBroadphaseProxy* proxy) const {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (static_cast<BodyOwner>(object->getUserIndex()) != BodyOwner::Collider) return true;
        return Accepts(static_cast<const Collider*>(object->getUserPointer()));
    }
};

bool HitsTriggers(QueryTriggerInteraction triggers) {
    switch (triggers) {
        case QueryTriggerInteraction::Ignore: return false;
        case QueryTriggerInteraction::Collide: return true;
        case QueryTriggerInteraction::UseGlobal: break;
    }
    return s_queriesHitTriggers;
}

class ClosestAccepted : public btCollisionWorld::RayResultCallback {
public:
    ClosestAccepted(const PhysicsWorld& world, const QueryFilter& filter) : m_world(world), m_filter(filter) {
        m_collisionFilterGroup = PhysicsGroup::All;
        m_collisionFilterMask = PhysicsGroup::All;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return RayResultCallback::needsCollision(proxy) && m_filter.MayAccept(proxy);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : 0;
        Collider* collider = m_world.ColliderOf(result.m_collisionObject, child);
        if (!m_filter.Accepts(collider) || result.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        hitCollider = collider;
        hitNormal = normalInWorldSpace ? result.m_hitNormalLocal
                                       : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        return m_closestHitFraction;
    }

    Collider* hitCollider = nullptr;
    btVector3 hitNormal{0, 0, 0};

private:
    const PhysicsWorld& m_world;
    const QueryFilter& m_filter;
};

class OverlapCollector : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCollector(const PhysicsWorld& world, const QueryFilter& filter, const btCollisionObject& probe)
        : m_world(world), m_filter(filter), m_probe(probe) {
        m_collisionFilterGroup = PhysicsGroup::All;
        m_collisionFilterMask = PhysicsGroup::All;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ContactResultCallback::needsCollision(proxy) && m_filter.MayAccept(proxy);
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int indexA,
                             const btCollisionObjectWrapper* b, int, int indexB) override {
        if (point.getDistance() > 0) return 0;
        const bool probeIsA = a->getCollisionObject() == &m_probe;
        Collider* collider = m_world.ColliderOf(probeIsA ? b->getCollisionObject() : a->getCollisionObject(),
                                                probeIsA ? indexB : indexA);
        if (m_filter.Accepts(collider) && std::find(found.begin(), found.end(), collider) == found.end())
            found.push_back(collider);
        return 0;
    }

    std::vector<Collider*> found;

private:
    const PhysicsWorld& m_world;
    const QueryFilter& m_filter;
    const btCollisionObject& m_probe;
};

}  // namespace

std::optional<RaycastHit> Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                           int layerMask, QueryTriggerInteraction triggers) {
    const Vector3 unit = direction.normalized();
    if (unit == Vector3::zero() || !(maxDistance > 0)) return std::nullopt;
    const float length = std::min(maxDistance, kLongestRay);
    PhysicsWorld& world = PhysicsWorld::Get();
    world.SyncForQuery();
    const QueryFilter filter{layerMask, HitsTriggers(triggers), true};
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + unit * length);
    ClosestAccepted callback(world, filter);
    world.bullet().rayTest(from, to, callback);
    if (!callback.hitCollider) return std::nullopt;
    RaycastHit hit;
    hit.collider = callback.hitCollider;
    hit.rigidbody = callback.hitCollider->attachedRigidbody();
    hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &hit.collider->transform();
    hit.distance = static_cast<float>(callback.m_closestHitFraction) * length;
    hit.point = origin + unit * hit.distance;
    hit.normal = FromBt(callback.hitNormal.safeNormalize());
    return hit;
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    if (!(radius >= 0) || !std::isfinite(radius)) return {};
    PhysicsWorld& world = PhysicsWorld::Get();
    world.SyncForQuery();
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    const QueryFilter filter{layerMask, HitsTriggers(triggers), false};
    OverlapCollector collector(world, filter, probe);
    world.bullet().contactTest(&probe, collector);
    return std::move(collector.found);
}

bool Physics::queriesHitTriggers() { return s_queriesHitTriggers; }

void Physics::SetQueriesHitTriggers(bool hit) { s_queriesHitTriggers = hit; }

Vector3 Physics::gravity() { return PhysicsWorld::Get().gravity(); }

void Physics::SetGravity(const Vector3& gravity) { PhysicsWorld::Get().SetGravity(gravity); }

void Physics::SyncTransforms() { PhysicsWorld::Get().SyncTransforms(); }

void Physics::ResetSettings() {
    s_queriesHitTriggers = true;
    SetGravity(kDefaultGravity);
}

}  // namespace engine
