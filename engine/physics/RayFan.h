#pragma once

#include <optional>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaySector.h"

namespace engine {

namespace rayquery {
class NearestHit;
}

// Many rays from one point, each at most `reach` long: the world is searched once for what lies
// within reach and every ray then tests only that, instead of walking the whole broadphase again.
// Each ray answers as Physics::Raycast with the same mask and trigger rule would (a ray longer than
// the reach simply is one). Made and used at once: it holds the world as it stands, which changes
// when objects move, come or go.
class RayFan {
public:
    RayFan(const Vector3& origin, float reach, int layerMask = LayerMask::DefaultRaycastLayers,
           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // A flat fan: rays without a vertical component whose yaws lie within `yaws` test only what such
    // rays can meet; any other ray is a plain raycast.
    RayFan(const Vector3& origin, float reach, YawRange yaws, int layerMask = LayerMask::DefaultRaycastLayers,
           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    ~RayFan();
    RayFan(const RayFan&) = delete;
    RayFan& operator=(const RayFan&) = delete;
    RayFan(RayFan&&) noexcept;
    RayFan& operator=(RayFan&&) noexcept;

    std::optional<RaycastHit> Cast(const Vector3& direction, float maxDistance) const;
    // What Cast reports of a hit but its normal and body, for the many rays that need no more.
    struct Meeting {
        Collider* collider;
        Vector3 point;
        float distance;
    };
    std::optional<Meeting> Meet(const Vector3& direction, float maxDistance) const;

    // Whether `other` was gathered from the same origin, reach, yaws and filter and holds the same
    // colliders, with shapes of the same measures at the same poses, in the same order: then every
    // ray that either fan answers from what it holds answers alike on both. Only compares, so
    // `other` may be from an earlier frame whose colliders are gone.
    bool HoldsTheSameAs(const RayFan& other) const;
    // The colliders the fan's rays may meet, nearest first, one for each shape.
    std::size_t partCount() const;
    const Collider& partCollider(std::size_t index) const;

    const Vector3& origin() const { return m_origin; }

private:
    struct Part;
    class Collector;

    void Gather();
    // The nearest part a ray of unit direction meets within `length`, or nothing when the ray is
    // not the fan's to answer and a plain raycast must.
    std::optional<rayquery::NearestHit> Trace(const Vector3& unit, float length) const;

    Vector3 m_origin;
    float m_reach = 0.0f;
    int m_layerMask;
    QueryTriggerInteraction m_triggers;
    bool m_hitsTriggers = false;  // the trigger rule as it stood when the fan was gathered
    std::optional<RaySector> m_sector;
    std::vector<Part> m_parts;
};

}  // namespace engine
