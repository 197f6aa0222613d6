#pragma once

#include <vector>

#include "engine/core/Vector3.h"
#include "engine/scene/ComponentBase.h"
#include "engine/scene/Ref.h"

namespace engine {
class Fields;
}
class Guard;

// A pause on the way: once the player reaches waypoint `m_waypoint` it stands until `m_seconds` have
// passed, or, when `m_guard` is set, until that guard comes within a metre of `m_guardAt` (a point
// in the stage root's space) — the moment its back is turned on the gap the route slips through.
struct RouteHold {
    int m_waypoint = 0;
    float m_seconds = 0.0f;
    engine::Ref<Guard> m_guard;
    engine::Vector3 m_guardAt;
    void Reflect(engine::Fields& f);
};

// The way through one stage scene, as points in the stage root's own space; `--autoplay` steers
// the player along the routes of a level's stages in the order the stages were chained.
class AutoplayRoute : public engine::Behaviour {
public:
    const std::vector<engine::Vector3>& waypoints() const { return m_waypoints; }
    std::vector<engine::Vector3> WorldWaypoints() const;
    const std::vector<RouteHold>& holds() const { return m_holds; }
    engine::Vector3 WorldPoint(const engine::Vector3& local) const;
    void Reflect(engine::Fields& f) override;

private:
    std::vector<engine::Vector3> m_waypoints;
    std::vector<RouteHold> m_holds;
};
