#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/Bindings.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RayShapes.h"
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

// The nearest accepted collider along a ray, from Bullet's broadphase and exact shape tests.
class NearestAlongRay : public btBroadphaseRayCallback {
public:
    NearestAlongRay(const PhysicsWorld& world, const QueryFilter& filter, const btVector3& origin,
                    const btVector3& unit, btScalar length)
        : m_world(world), m_filter(filter), m_origin(origin), m_unit(unit), m_length(length) {
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = unit[i] == 0 ? BT_LARGE_FLOAT : 1 / unit[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = length;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (!(proxy->m_collisionFilterGroup & PhysicsGroup::All) || !m_filter.MayAccept(proxy)) return true;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const btCollisionShape& shape = *object->getCollisionShape();
        if (shape.isCompound()) {
            const auto& compound = static_cast<const btCompoundShape&>(shape);
            for (int i = 0; i < compound.getNumChildShapes(); ++i)
                Test(*object, i, object->getWorldTransform() * compound.getChildTransform(i), *compound.getChildShape(i));
        } else {
            Test(*object, 0, object->getWorldTransform(), shape);
        }
        return true;
    }

    Collider* collider = nullptr;
    btScalar distance = 0;
    btVector3 normal{0, 0, 0};

private:
    void Test(const btCollisionObject& object, int child, const btTransform& pose, const btCollisionShape& shape) {
        Collider* candidate = m_world.ColliderOf(&object, child);
        if (!m_filter.Accepts(candidate)) return;
        const btTransform toShape = pose.inverse();
        const auto hit = RayHitShape(shape, toShape * m_origin, toShape.getBasis() * m_unit, collider ? distance : m_length);
        if (!hit || (collider && hit->distance >= distance)) return;
        collider = candidate;
        distance = hit->distance;
        normal = pose.getBasis() * hit->normal;
    }

    const PhysicsWorld& m_world;
    const QueryFilter& m_filter;
    btVector3 m_origin;
    btVector3 m_unit;
    btScalar m_length;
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
    const bool finiteOrigin = std::isfinite(origin.x) && std::isfinite(origin.y) && std::isfinite(origin.z);
    if (!finiteOrigin || unit == Vector3::zero() || !(maxDistance > 0)) return std::nullopt;
    const float length = std::min(maxDistance, kLongestRay);
    PhysicsWorld& world = PhysicsWorld::Get();
    world.SyncForQuery();
    const QueryFilter filter{layerMask, HitsTriggers(triggers), true};
    const btVector3 from = ToBt(origin);
    NearestAlongRay nearest(world, filter, from, ToBt(unit), length);
    world.broadphase().rayTest(from, ToBt(origin + unit * length), nearest);
    if (!nearest.collider) return std::nullopt;
    RaycastHit hit;
    hit.collider = nearest.collider;
    hit.rigidbody = nearest.collider->attachedRigidbody();
    hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &hit.collider->transform();
    hit.distance = static_cast<float>(nearest.distance);
    hit.point = origin + unit * hit.distance;
    hit.normal = FromBt(nearest.normal.safeNormalize());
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
