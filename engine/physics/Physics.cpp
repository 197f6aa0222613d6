#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/Bindings.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RayQuery.h"

namespace engine {

using bullet::ToBt;

namespace {

using rayquery::QueryFilter;

bool s_queriesHitTriggers = true;
const Vector3 kDefaultGravity{0, -9.81f, 0};

// The nearest accepted collider along a ray, from Bullet's broadphase and exact shape tests.
class NearestAlongRay : public btBroadphaseRayCallback {
public:
    NearestAlongRay(const PhysicsWorld& world, const QueryFilter& filter, const btVector3& origin,
                    const btVector3& unit, btScalar length)
        : nearest(origin, unit, length), m_world(world), m_filter(filter) {
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = unit[i] == 0 ? BT_LARGE_FLOAT : 1 / unit[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = length;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        rayquery::ForEachCandidateShape(*proxy, m_filter, [this](const btCollisionObject& object, int child, const btTransform& pose,
                                                       const btCollisionShape& shape) { Test(object, child, pose, shape); });
        return true;
    }

    rayquery::NearestHit nearest;

private:
    void Test(const btCollisionObject& object, int child, const btTransform& pose, const btCollisionShape& shape) {
        Collider* candidate = m_world.ColliderOf(&object, child);
        if (m_filter.Accepts(candidate)) nearest.Consider(candidate, pose, pose.inverse(), shape);
    }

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
        return ContactResultCallback::needsCollision(proxy) && m_filter.MayAccept(*proxy);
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
    const bool finiteOrigin = std::isfinite(origin.x) && std::isfinite(origin.y) && std::isfinite(origin.z);
    if (!finiteOrigin || unit == Vector3::zero() || !(maxDistance > 0)) return std::nullopt;
    const float length = std::min(maxDistance, rayquery::kLongestRay);
    PhysicsWorld& world = PhysicsWorld::Get();
    world.SyncForQuery();
    const QueryFilter filter{layerMask, rayquery::HitsTriggers(triggers), true};
    const btVector3 from = ToBt(origin);
    NearestAlongRay search(world, filter, from, ToBt(unit), length);
    world.broadphase().rayTest(from, ToBt(origin + unit * length), search);
    return search.nearest.Result(origin, unit);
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
    const QueryFilter filter{layerMask, rayquery::HitsTriggers(triggers), false};
    OverlapCollector collector(world, filter, probe);
    world.bullet().contactTest(&probe, collector);
    return std::move(collector.found);
}

bool Physics::queriesHitTriggers() { return s_queriesHitTriggers; }

void Physics::SetQueriesHitTriggers(bool hit) { s_queriesHitTriggers = hit; }

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    PhysicsWorld::Get().SetLayersCollide(layerA, layerB, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    return !PhysicsWorld::Get().LayersCollide(layerA, layerB);
}

Vector3 Physics::gravity() { return PhysicsWorld::Get().gravity(); }

void Physics::SetGravity(const Vector3& gravity) { PhysicsWorld::Get().SetGravity(gravity); }

void Physics::SyncTransforms() { PhysicsWorld::Get().SyncTransforms(); }

void Physics::ResetSettings() {
    s_queriesHitTriggers = true;
    SetGravity(kDefaultGravity);
    for (int a = 0; a < 32; ++a)
        for (int b = a; b < 32; ++b) IgnoreLayerCollision(a, b, false);
}

}  // namespace engine
