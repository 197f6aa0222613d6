#pragma once

#include <functional>
#include <limits>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/scene/Ref.h"
#include "framework/core/singleton/SingletonComponent.h"

namespace engine {
class Rigidbody;
}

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
    // The others' positions are those of the frame's first call (see SampledPositions).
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
    // Where a registered agent stood when the frame's first repulsion was asked for.
    struct PositionSample {
        const FlockAgent* agent;
        engine::Vector3 horizontalPosition;
    };

    // Agents change only their velocity while the frame runs and bodies move in the physics step,
    // so every moving agent of a frame can share one sampling of the positions instead of visiting
    // every other agent's object; registering or clearing samples again at once.
    const std::vector<PositionSample>& SampledPositions() const;

    template <class Accept>
    FlockAgent* Closest(const FlockAgent& from, float bound, Accept accept) const;

    engine::Ref<engine::Rigidbody> m_leader;
    // Destroyed agents read empty and are passed over until the list is cleared.
    std::vector<engine::Ref<FlockAgent>> m_flockAgentPawns;

    mutable std::vector<PositionSample> m_samples;
    mutable int m_sampledFrame = 0;
    mutable bool m_samplesStale = true;
};

}  // namespace PXGameplay
