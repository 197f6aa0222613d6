#include "framework/gameplay/flocking/FlockManager.h"

#include <stdexcept>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Fields.h"
#include "engine/core/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "framework/gameplay/flocking/FlockAgent.h"

namespace PXGameplay {

ENGINE_REGISTER_COMPONENT(FlockManager, "FlockManager");

void FlockManager::Reflect(engine::Fields& f) {
    SingletonComponent::Reflect(f);
    f("m_repulsiveRange", m_repulsiveRange);
    f("m_minAttractionRange", m_minAttractionRange);
    f("m_maxAttractionRange", m_maxAttractionRange);
    f("m_repulsionWeighting", m_repulsionWeighting);
    f("m_velocityMatchWeighting", m_velocityMatchWeighting);
    f("m_attractionWeighting", m_attractionWeighting);
    f("m_maxVelocity", m_maxVelocity);
}

int FlockManager::RegisterFlockAgent(FlockAgent* agent) {
    m_flockAgentPawns.emplace_back(agent);
    m_samplesStale = true;
    return SizeOfFlock();
}

void FlockManager::ClearAgentList() {
    m_flockAgentPawns.clear();
    m_samplesStale = true;
}

std::vector<FlockManager::PositionSample>& FlockManager::SampledPositions() const {
    if (m_samplesStale || m_samplesDestroyedAgents != FlockAgent::destroyedCount()) {
        m_samples.clear();
        for (const engine::Ref<FlockAgent>& entry : m_flockAgentPawns) {
            if (FlockAgent* agent = entry.Get()) {
                m_samples.push_back({agent, &agent->transform(), agent->transform().version(),
                                     agent->HorizontalPosition()});
            }
        }
        m_samplesDestroyedAgents = FlockAgent::destroyedCount();
        m_samplesStale = false;
    }
    return m_samples;
}

void FlockManager::RegisterLeader(engine::Rigidbody* leader) { m_leader.Reset(leader); }

engine::Vector3 FlockManager::GetLeaderVelocity() const {
    const engine::Rigidbody* leader = m_leader.Get();
    return leader ? leader->velocity() : engine::Vector3::zero();
}

engine::Vector3 FlockManager::CumulativeRepulsiveForce(const FlockAgent& fromAgent) const {
    const engine::Vector3 from = fromAgent.HorizontalPosition();
    const float reach = 10.0f * m_repulsiveRange;
    const float reachSquared = reach * reach;
    // Below this length a direction cannot be told, as with a normalised vector.
    constexpr float kSameSpot = 0.00001f;
    engine::Vector3 force = engine::Vector3::zero();
    for (PositionSample& sample : SampledPositions()) {
        if (sample.agent == &fromAgent) continue;
        if (sample.transform->version() != sample.version) {
            sample.version = sample.transform->version();
            sample.horizontalPosition = sample.agent->HorizontalPosition();
        }
        const engine::Vector3 offset = sample.horizontalPosition - from;
        const float squared = offset.sqrMagnitude();
        if (!(squared < reachSquared)) continue;
        const float distance = engine::Mathf::Sqrt(squared);
        if (distance <= kSameSpot) continue;
        // Unit direction times strength, each divided separately so a tiny distance cannot overflow.
        force = force - (offset / distance) * RepulsiveForce(distance);
    }
    return force;
}

template <class Accept>
FlockAgent* FlockManager::Closest(const FlockAgent& from, float bound, Accept accept) const {
    const engine::Vector3 origin = from.HorizontalPosition();
    FlockAgent* best = nullptr;
    for (const engine::Ref<FlockAgent>& entry : m_flockAgentPawns) {
        FlockAgent* other = entry.Get();
        if (other == nullptr || other == &from) continue;
        if (!accept(*other)) continue;
        const float squared = (other->HorizontalPosition() - origin).sqrMagnitude();
        if (squared < bound) {
            bound = squared;
            best = other;
        }
    }
    return best;
}

FlockAgent* FlockManager::GetClosestAgent(const FlockAgent& fromTarget) const {
    return Closest(fromTarget, std::numeric_limits<float>::max(), [](FlockAgent&) { return true; });
}

FlockAgent* FlockManager::GetClosestAgentThatCanDoSomething(const FlockAgent& fromAgent,
                                                           const CanAgentDoSomething& canDoDelegate,
                                                           float radius) const {
    if (!canDoDelegate) {
        throw std::invalid_argument("GetClosestAgentThatCanDoSomething needs a predicate");
    }
    return Closest(fromAgent, radius, canDoDelegate);
}

}  // namespace PXGameplay
