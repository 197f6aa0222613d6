#include "engine/physics/RayFan.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/Bindings.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RayQuery.h"
#include "engine/physics/RayShapes.h"
#include "engine/physics/RaySector.h"

namespace engine {

using bullet::ToBt;

namespace {

// Bounds are widened by this much so that rounding never turns away a ray that grazes a shape.
constexpr btScalar kBoundsSlack = 1e-3f;
// A dynamic body's broadphase box is from before the last step moved it: a flat fan searches that
// much beyond its wedge.
constexpr btScalar kStaleBoxRoom = 0.5f;

bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// One shape a ray of the fan may meet, placed in the world, with its bounds for a cheap first test.
struct RayFan::Part {
    Collider* collider;
    const btCollisionShape* shape;
    btTransform pose;
    btTransform toShape;
    btVector3 originInShape;  // the fan's origin, where every ray starts, in the shape's space
    btVector3 boundsMin;
    btVector3 boundsMax;
    btScalar distance;  // from the fan's origin to the bounds: no ray meets the shape sooner
    // A sphere around the bounds, its centre seen from the fan's origin: the cheapest first test.
    btVector3 centre;
    btScalar centreDistance2;  // centre.length2()
    btScalar radius2;
    RayShapeMeasures measures;  // kept to compare with later fans, whose shapes may be new
};

// Gathers the accepted shapes of every broadphase entry whose box meets the fan's box.
class RayFan::Collector : public btBroadphaseAabbCallback {
public:
    Collector(const PhysicsWorld& world, const rayquery::QueryFilter& filter, const btVector3& origin, btScalar reach,
              const RaySector* sector, std::vector<Part>& parts)
        : m_world(world), m_filter(filter), m_origin(origin), m_reach(reach), m_sector(sector), m_parts(parts) {}

    bool process(const btBroadphaseProxy* proxy) override {
        rayquery::ForEachCandidateShape(*proxy, m_filter,
                                        [this](const btCollisionObject& object, int child, const btTransform& pose,
                                               const btCollisionShape& shape) { Add(object, child, pose, shape); });
        return true;
    }

private:
    void Add(const btCollisionObject& object, int child, const btTransform& pose, const btCollisionShape& shape) {
        btVector3 low;
        btVector3 high;
        shape.getAabb(pose, low, high);
        const btVector3 slack(kBoundsSlack, kBoundsSlack, kBoundsSlack);
        low -= slack;
        high += slack;
        if (m_sector && !m_sector->MayMeet(low, high)) return;
        btVector3 outside(0, 0, 0);
        for (int i = 0; i < 3; ++i) outside[i] = m_origin[i] - std::clamp(m_origin[i], low[i], high[i]);
        const btScalar distance = outside.length();
        if (distance > m_reach) return;  // no ray of the fan is that long
        // Most shapes in the box lie beside the wedge: their colliders are looked up only after that.
        Collider* collider = m_world.ColliderOf(&object, child);
        if (!m_filter.Accepts(collider)) return;
        // A shape around the origin (the body of whoever casts the fan) is never hit by any of its rays.
        const btTransform toShape = pose.inverse();
        const btVector3 originInShape = toShape * m_origin;
        if (RayNeverHits(shape, originInShape)) return;
        const btVector3 middle = (low + high) * 0.5f;
        const btVector3 centre = middle - m_origin;
        // Nearest first, and in the broadphase's order among equals, as a stable sort would leave them.
        const auto after = std::upper_bound(m_parts.begin(), m_parts.end(), distance,
                                            [](btScalar d, const Part& part) { return d < part.distance; });
        m_parts.insert(after, Part{collider, &shape, pose, toShape, originInShape, low, high, distance, centre,
                                   centre.length2(), (high - middle).length2(), MeasuresOf(shape)});
    }

    const PhysicsWorld& m_world;
    const rayquery::QueryFilter& m_filter;
    btVector3 m_origin;
    btScalar m_reach;
    const RaySector* m_sector;
    std::vector<Part>& m_parts;
};

namespace {

// Whether a ray of unit direction (given by its inverse) enters the box within `length`.
bool RayMeetsBox(const btVector3& origin, const btVector3& inverse, btScalar length, const btVector3& low,
                 const btVector3& high) {
    btScalar enter = 0;
    btScalar leave = length;
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(inverse[i])) {
            if (origin[i] < low[i] || origin[i] > high[i]) return false;
            continue;
        }
        btScalar near = (low[i] - origin[i]) * inverse[i];
        btScalar far = (high[i] - origin[i]) * inverse[i];
        if (near > far) std::swap(near, far);
        enter = std::max(enter, near);
        leave = std::min(leave, far);
        if (enter > leave) return false;
    }
    return true;
}

}  // namespace

RayFan::RayFan(const Vector3& origin, float reach, int layerMask, QueryTriggerInteraction triggers)
    : m_origin(origin), m_reach(reach), m_layerMask(layerMask), m_triggers(triggers) {
    Gather();
}

RayFan::RayFan(const Vector3& origin, float reach, YawRange yaws, int layerMask, QueryTriggerInteraction triggers)
    : m_origin(origin), m_reach(reach), m_layerMask(layerMask), m_triggers(triggers), m_sector({ToBt(origin), yaws}) {
    Gather();
}

void RayFan::Gather() {
    if (!IsFinite(m_origin) || !(m_reach > 0) || !std::isfinite(m_reach)) {
        m_reach = 0;
        return;
    }
    m_reach = std::min(m_reach, rayquery::kLongestRay);
    PhysicsWorld& world = PhysicsWorld::Get();
    world.SyncIfMoved();
    m_hitsTriggers = rayquery::HitsTriggers(m_triggers);
    const rayquery::QueryFilter filter{m_layerMask, m_hitsTriggers, true};
    const btVector3 origin = ToBt(m_origin);
    Collector collector(world, filter, origin, m_reach, m_sector ? &*m_sector : nullptr, m_parts);
    const btVector3 extent(m_reach, m_reach, m_reach);
    btVector3 low = origin - extent;
    btVector3 high = origin + extent;
    if (m_sector) {
        // Only the wedge's box, with room for the broadphase boxes of bodies that moved in the last step.
        btVector3 wedgeLow;
        btVector3 wedgeHigh;
        m_sector->Bounds(m_reach, wedgeLow, wedgeHigh);
        const btVector3 room(kStaleBoxRoom, kStaleBoxRoom, kStaleBoxRoom);
        low.setMax(wedgeLow - room);
        high.setMin(wedgeHigh + room);
    }
    // The collector keeps the parts nearest first: a ray stops looking once the next shape lies
    // beyond what it already hit.
    world.broadphase().aabbTest(low, high, collector);
}

RayFan::~RayFan() = default;
RayFan::RayFan(RayFan&&) noexcept = default;
RayFan& RayFan::operator=(RayFan&&) noexcept = default;

bool RayFan::HoldsTheSameAs(const RayFan& other) const {
    // A fan without parts of its own answers every ray by a plain raycast, from the whole world.
    if (m_reach == 0 || other.m_reach == 0) return false;
    if (!(m_origin == other.m_origin) || m_reach != other.m_reach || m_layerMask != other.m_layerMask ||
        m_hitsTriggers != other.m_hitsTriggers || m_sector.has_value() != other.m_sector.has_value())
        return false;
    if (m_sector && !(m_sector->yaws() == other.m_sector->yaws())) return false;
    return std::equal(m_parts.begin(), m_parts.end(), other.m_parts.begin(), other.m_parts.end(),
                      [](const Part& a, const Part& b) {
                          return a.collider == b.collider && a.pose == b.pose && a.measures == b.measures;
                      });
}

std::size_t RayFan::partCount() const { return m_parts.size(); }

const Collider& RayFan::partCollider(std::size_t index) const { return *m_parts.at(index).collider; }

std::optional<RaycastHit> RayFan::Cast(const Vector3& direction, float maxDistance) const {
    const Vector3 unit = direction.normalized();
    if (unit == Vector3::zero() || !(maxDistance > 0)) return std::nullopt;
    const auto nearest = Trace(unit, std::min(maxDistance, rayquery::kLongestRay));
    if (!nearest) return Physics::Raycast(m_origin, direction, maxDistance, m_layerMask, m_triggers);
    return nearest->Result(m_origin, unit);
}

std::optional<RayFan::Meeting> RayFan::Meet(const Vector3& direction, float maxDistance) const {
    const Vector3 unit = direction.normalized();
    if (unit == Vector3::zero() || !(maxDistance > 0)) return std::nullopt;
    const auto nearest = Trace(unit, std::min(maxDistance, rayquery::kLongestRay));
    if (!nearest) {
        const auto hit = Physics::Raycast(m_origin, direction, maxDistance, m_layerMask, m_triggers);
        if (!hit) return std::nullopt;
        return Meeting{hit->collider, hit->point, hit->distance};
    }
    if (!nearest->collider) return std::nullopt;
    return Meeting{nearest->collider, nearest->Point(m_origin, unit), nearest->Distance()};
}

std::optional<rayquery::NearestHit> RayFan::Trace(const Vector3& unit, float length) const {
    const btVector3 along = ToBt(unit);
    // A fan from a bad origin has no reach: the plain raycast turns that origin away.
    if (!(length <= m_reach) || (m_sector && !m_sector->Covers(along))) return std::nullopt;
    const btVector3 from = ToBt(m_origin);
    // A zero component gives an infinite inverse: that axis only checks the origin's slab.
    const btVector3 inverse(1 / along.x(), 1 / along.y(), 1 / along.z());
    rayquery::NearestHit nearest(from, along, length);
    for (const Part& part : m_parts) {
        if (part.distance > nearest.reach()) break;
        // Passes the bounding sphere: its nearest approach to the centre is farther than the radius.
        const btScalar t = std::max(along.dot(part.centre), btScalar(0));
        if (part.centreDistance2 - t * t > part.radius2) continue;
        if (!RayMeetsBox(from, inverse, nearest.reach(), part.boundsMin, part.boundsMax)) continue;
        nearest.Consider(part.collider, part.pose, part.toShape, part.originInShape, *part.shape);
    }
    return nearest;
}

}  // namespace engine
