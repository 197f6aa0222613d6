#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/scene/MovedTransforms.h"
#include "engine/scene/Ref.h"
#include "framework/core/singleton/SingletonComponent.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

namespace PXGameplay {

class FlockAgent;

// The scene's one flock: the tuning shared by its agents, the leader they follow and the agents in
// registration order. Distances are horizontal (the offset between two points with its y dropped).
class FlockManager : public PXCore::SingletonComponent<FlockManager> {
public:
    using CanAgentDoSomething = std::function<bool(FlockAgent&)>;

    // Appends without a duplicate check; returns the new number of agents.
    int RegisterFlockAgent(FlockAgent* agent);
    void ClearAgentList();

    void RegisterLeader(engine::Rigidbody* leader);
    engine::Rigidbody* GetLeader() const { return m_leader.Get(); }
    // Zero while there is no leader.
    engine::Vector3 GetLeaderVelocity() const;

    float MaxVelocity() const { return m_maxVelocity; }
    int SizeOfFlock() const { return static_cast<int>(m_flockAgentPawns.size()); }

    float RepulsiveForce(float distance) const { return m_repulsiveRange / distance; }
    // Push away from every other agent within 10 x m_repulsiveRange, each with m_repulsiveRange /
    // distance. Agents sharing fromAgent's horizontal position give no direction and are skipped.
    engine::Vector3 CumulativeRepulsiveForce(const FlockAgent& fromAgent) const;
    // The other agent nearest horizontally; the earliest registered among equals; null when alone.
    FlockAgent* GetClosestAgent(const FlockAgent& fromTarget) const;
    // Like GetClosestAgent among the agents canDoDelegate accepts, and only those whose squared
    // distance is below radius (radius is compared with squared distances as it is).
    FlockAgent* GetClosestAgentThatCanDoSomething(const FlockAgent& fromAgent, const CanAgentDoSomething& canDoDelegate,
                                                  float radius = std::numeric_limits<float>::max()) const;

    const std::vector<engine::Ref<FlockAgent>>& agents() const { return m_flockAgentPawns; }

    void Reflect(engine::Fields& f) override;

    float m_repulsiveRange = 1.5f;
    float m_minAttractionRange = 2.0f;
    float m_maxAttractionRange = 8.0f;
    float m_repulsionWeighting = 2.0f;
    float m_velocityMatchWeighting = 0.5f;
    float m_attractionWeighting = 46.8f;
    float m_maxVelocity = 10.0f;

private:
    // Horizontal positions of the live registered agents, in registration order and side by side,
    // so that the repulsion's pair loop reads two flat arrays and nothing else. Refreshed from the
    // transforms that moved since the last query; rebuilt after registering, clearing, the
    // destruction of any agent or a change of parents anywhere.
    struct Positions {
        std::vector<float> x;
        std::vector<float> z;
        std::vector<const engine::Transform*> transforms;
        std::unordered_multimap<const engine::Transform*, std::size_t> indexOf;
        // Transforms above an agent's: a change there may carry agents along.
        std::unordered_set<const engine::Transform*> ancestors;
    };
    const Positions& CurrentPositions() const;
    void RebuildPositions() const;
    void ResamplePositions() const;

    template <class Accept>
    FlockAgent* Closest(const FlockAgent& from, float bound, Accept accept) const;

    engine::Ref<engine::Rigidbody> m_leader;
    // Destroyed agents read empty and are passed over until the list is cleared.
    std::vector<engine::Ref<FlockAgent>> m_flockAgentPawns;

    mutable Positions m_positions;
    mutable engine::MovedTransforms m_moved;
    mutable bool m_positionsStale = true;
    mutable std::uint64_t m_positionsDestroyedAgents = 0;
    mutable std::uint64_t m_positionsParenting = 0;
};

}  // namespace PXGameplay
