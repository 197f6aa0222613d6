#pragma once

#include <vector>

#include "engine/core/Vector3.h"
#include "engine/scene/ComponentBase.h"

// The way through one stage scene, as points in the stage root's own space; `--autoplay` steers
// the player along the routes of a level's stages in the order the stages were chained.
class AutoplayRoute : public engine::Behaviour {
public:
    const std::vector<engine::Vector3>& waypoints() const { return m_waypoints; }
    std::vector<engine::Vector3> WorldWaypoints() const;
    void Reflect(engine::Fields& f) override;

private:
    std::vector<engine::Vector3> m_waypoints;
};
