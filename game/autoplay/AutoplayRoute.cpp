/*
 * Holds a stage's route as waypoints and pauses, exposed as fields, and converts its points from
 * the object's own space to world space.
 */
#include "game/autoplay/AutoplayRoute.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Fields.h"
#include "engine/scene/Transform.h"
#include "game/characters/Guard.h"

ENGINE_REGISTER_COMPONENT(AutoplayRoute, "AutoplayRoute");

void RouteHold::Reflect(engine::Fields& f) {
    f("m_waypoint", m_waypoint);
    f("m_seconds", m_seconds);
    f("m_guard", m_guard);
    f("m_guardAt", m_guardAt);
}

void AutoplayRoute::Reflect(engine::Fields& f) {
    f("m_waypoints", m_waypoints);
    f("m_holds", m_holds);
}

engine::Vector3 AutoplayRoute::WorldPoint(const engine::Vector3& local) const {
    return transform().TransformPoint(local);
}

// Converts with the transform as it is at the call, so a list already taken does not follow a
// stage moved later.
std::vector<engine::Vector3> AutoplayRoute::WorldWaypoints() const {
    std::vector<engine::Vector3> out;
    out.reserve(m_waypoints.size());
    for (const auto& point : m_waypoints) out.push_back(WorldPoint(point));
    return out;
}
