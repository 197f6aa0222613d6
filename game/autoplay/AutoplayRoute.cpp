#include "game/autoplay/AutoplayRoute.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Fields.h"
#include "engine/scene/Transform.h"

ENGINE_REGISTER_COMPONENT(AutoplayRoute, "AutoplayRoute");

void AutoplayRoute::Reflect(engine::Fields& f) { f("m_waypoints", m_waypoints); }

std::vector<engine::Vector3> AutoplayRoute::WorldWaypoints() const {
    std::vector<engine::Vector3> out;
    out.reserve(m_waypoints.size());
    for (const auto& point : m_waypoints) out.push_back(transform().TransformPoint(point));
    return out;
}
