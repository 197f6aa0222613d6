/*
 * Answers ray and sphere queries on the physics world and forwards global settings to it. A query
 * checks its input, lets the world sync moved objects, and hands the broadphase a callback that
 * runs the exact shape test on the candidates it is given. The flag for hitting triggers is kept
 * here, while gravity and the layer pairs live in PhysicsWorld.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/Bindings.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RayQuery.h"
#include "engine/physics/ShapeOverlap.h"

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
        // Bullet's box tests read these base class fields, so they must be filled before rayTest.
        // A zero component gets a huge inverse instead of a division by zero: (0, -1, 0) gives
        // (BT_LARGE_FLOAT, -1, BT_LARGE_FLOAT) with only the y sign set.
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = unit[i] == 0 ? BT_LARGE_FLOAT : 1 / unit[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = length;
    }

    // Candidates do not come sorted by distance, so the search goes on after a hit and `nearest`
    // keeps the best one.
    bool process(const btBroadphaseProxy* proxy) override {
        rayquery::ForEachCandidateShape(*proxy, m_filter,
                                        [this](const btCollisionObject& object, int child, const btTransform& pose,
                                               const btCollisionShape& shape) { Test(object, child, pose, shape); });
        return true;
    }

    rayquery::NearestHit nearest;

private:
    void Test(const btCollisionObject& object, int child, const btTransform& pose, const btCollisionShape& shape) {
        Collider* candidate = m_world.ColliderOf(&object, child);
        if (m_filter.Accepts(candidate)) nearest.Consider(candidate, pose, pose.inverse(), shape);
    }

    // Held by reference, so the world and the filter must outlive the search.
    const PhysicsWorld& m_world;
    const QueryFilter& m_filter;
};

// Every accepted collider whose shape the sphere reaches, in broadphase order.
class SphereOverlaps : public btBroadphaseAabbCallback {
public:
    SphereOverlaps(const PhysicsWorld& world, const QueryFilter& filter, const btVector3& centre, btScalar radius)
        : m_world(world), m_filter(filter), m_centre(centre), m_radius(radius) {}

    bool process(const btBroadphaseProxy* proxy) override {
        rayquery::ForEachCandidateShape(*proxy, m_filter,
                                        [this](const btCollisionObject& object, int child, const btTransform& pose,
                                               const btCollisionShape& shape) { Test(object, child, pose, shape); });
        return true;
    }

    std::vector<Collider*> found;

private:
    void Test(const btCollisionObject& object, int child, const btTransform& pose, const btCollisionShape& shape) {
        Collider* candidate = m_world.ColliderOf(&object, child);
        // The centre is moved into the shape's own space, where the overlap test works. Children
        // are tested one by one, so a body with several colliders can add several entries.
        if (m_filter.Accepts(candidate) && SphereOverlapsShape(shape, pose.invXform(m_centre), m_radius))
            found.push_back(candidate);
    }

    const PhysicsWorld& m_world;
    const QueryFilter& m_filter;
    btVector3 m_centre;
    btScalar m_radius;
};

}  // namespace

std::optional<RaycastHit> Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                           int layerMask, QueryTriggerInteraction triggers) {
    const Vector3 unit = direction.normalized();
    const bool finiteOrigin = std::isfinite(origin.x) && std::isfinite(origin.y) && std::isfinite(origin.z);
    // Written as a negation so that a NaN distance is refused along with zero and negative ones.
    if (!finiteOrigin || unit == Vector3::zero() || !(maxDistance > 0)) return std::nullopt;
    // An infinite distance is accepted and cut down here, which keeps the ray's end point finite.
    const float length = std::min(maxDistance, rayquery::kLongestRay);
    PhysicsWorld& world = PhysicsWorld::Get();
    // Has to come before the broadphase is read, or the ray would be tested against outdated
    // places.
    world.SyncIfMoved();
    const QueryFilter filter{layerMask, rayquery::HitsTriggers(triggers), true};
    const btVector3 from = ToBt(origin);
    NearestAlongRay search(world, filter, from, ToBt(unit), length);
    world.broadphase().rayTest(from, ToBt(origin + unit * length), search);
    return search.nearest.Result(origin, unit);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    // A radius of 0 is allowed and tests a single point; NaN fails the first check and infinity
    // the second.
    if (!(radius >= 0) || !std::isfinite(radius)) return {};
    PhysicsWorld& world = PhysicsWorld::Get();
    world.SyncIfMoved();
    const QueryFilter filter{layerMask, rayquery::HitsTriggers(triggers), false};
    const btVector3 centre = ToBt(center);
    const btVector3 reach(radius, radius, radius);
    SphereOverlaps search(world, filter, centre, radius);
    // The box around the sphere only preselects. With radius 1, a point 0.9 away along both x and
    // y is inside the box but about 1.27 from the centre, so the exact test turns it down.
    world.broadphase().aabbTest(centre - reach, centre + reach, search);
    // A member of a local object is not moved on return by itself; std::move saves copying the
    // list.
    return std::move(search.found);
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

// Puts the settings back to their defaults: queries hit triggers, standard gravity, and no layer
// pair ignored.
void Physics::ResetSettings() {
    s_queriesHitTriggers = true;
    SetGravity(kDefaultGravity);
    // Starting b at a visits each unordered pair once, a layer with itself included: 528 pairs for
    // 32 layers. This relies on a pair counting the same in either order.
    for (int a = 0; a < 32; ++a)
        for (int b = a; b < 32; ++b) IgnoreLayerCollision(a, b, false);
}

}  // namespace engine
