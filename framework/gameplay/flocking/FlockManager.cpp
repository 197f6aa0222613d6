/*
 * Answers the agents' questions about the flock: the leader's velocity, the summed push from
 * neighbours and the closest agent. The push is worked out on cached x and z samples, which
 * CurrentPositions refreshes on demand: a rebuild when membership or parenting changed, otherwise
 * an update for what has moved. The closest-agent searches read live positions instead. The cache
 * is written inside const methods, so queries change state and must not run on several threads at
 * once.
 */
#include "framework/gameplay/flocking/FlockManager.h"

#include <stdexcept>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Fields.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "framework/gameplay/flocking/FlockAgent.h"
#include "framework/gameplay/flocking/PairRepulsion.h"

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
    // Only marks the samples; the rebuild waits for the next query, so registering many agents in
    // a row costs one rebuild.
    m_positionsStale = true;
    return SizeOfFlock();
}

void FlockManager::ClearAgentList() {
    m_flockAgentPawns.clear();
    m_positionsStale = true;
}

void FlockManager::RebuildPositions() const {
    Positions& p = m_positions;
    p.transforms.clear();
    p.indexOf.clear();
    p.ancestors.clear();
    for (const engine::Ref<FlockAgent>& entry : m_flockAgentPawns) {
        const FlockAgent* agent = entry.Get();
        if (agent == nullptr) continue;
        const engine::Transform& transform = agent->transform();
        // The index is taken before the push_back, so it is the slot the transform is about to
        // get.
        p.indexOf.emplace(&transform, p.transforms.size());
        p.transforms.push_back(&transform);
        // Records the parents above each agent, because a move of one shifts the agent too. With
        // two agents under one group, the second stops at the group, whose own parents are already
        // in the set.
        for (const engine::Transform* above = transform.parent(); above; above = above->parent()) {
            if (!p.ancestors.insert(above).second) break;  // and the rest of the chain with it
        }
    }
    ResamplePositions();
    m_positionsStale = false;
    m_positionsDestroyedAgents = FlockAgent::destroyedCount();
    m_positionsParenting = engine::Transform::parentingVersion();
}

void FlockManager::ResamplePositions() const {
    Positions& p = m_positions;
    p.x.resize(p.transforms.size());
    p.z.resize(p.transforms.size());
    for (std::size_t i = 0; i < p.transforms.size(); ++i) {
        const engine::Vector3 at = p.transforms[i]->position();
        p.x[i] = at.x;
        p.z[i] = at.z;
    }
    m_moved.Skip();
}

const FlockManager::Positions& FlockManager::CurrentPositions() const {
    // The samples hold raw transform pointers, so this test has to come before any of them is
    // read: a destroyed agent forces a rebuild that leaves it out.
    if (m_positionsStale || m_positionsDestroyedAgents != FlockAgent::destroyedCount() ||
        m_positionsParenting != engine::Transform::parentingVersion()) {
        RebuildPositions();
        return m_positions;
    }
    Positions& p = m_positions;
    bool carried = false;
    const bool followed = m_moved.CatchUp([&](const engine::Transform& moved) {
        // A moved transform that is not a registered agent gives an empty range.
        const auto [first, last] = p.indexOf.equal_range(&moved);
        for (auto it = first; it != last; ++it) {
            const engine::Vector3 at = moved.position();
            p.x[it->second] = at.x;
            p.z[it->second] = at.z;
        }
        if (!moved.children().empty() && p.ancestors.count(&moved) != 0) carried = true;
    });
    // Membership and parenting are unchanged here, so reading all positions again is enough.
    if (!followed || carried) ResamplePositions();
    return p;
}

void FlockManager::RegisterLeader(engine::Rigidbody* leader) { m_leader.Reset(leader); }

engine::Vector3 FlockManager::GetLeaderVelocity() const {
    const engine::Rigidbody* leader = m_leader.Get();
    return leader ? leader->velocity() : engine::Vector3::zero();
}

engine::Vector3 FlockManager::CumulativeRepulsiveForce(const FlockAgent& fromAgent) const {
    const Positions& p = CurrentPositions();
    const engine::Vector3 from = fromAgent.HorizontalPosition();
    const engine::Vector2 push =
        SummedRepulsion(p.x.data(), p.z.data(), p.x.size(), {from.x, from.z}, m_repulsiveRange);
    // The push is two-dimensional and its y is world z: (0.5, -2) becomes (0.5, 0, -2).
    return {push.x, 0.0f, push.y};
}

template <class Accept>
FlockAgent* FlockManager::Closest(const FlockAgent& from, float bound, Accept accept) const {
    const engine::Vector3 origin = from.HorizontalPosition();
    FlockAgent* best = nullptr;
    for (const engine::Ref<FlockAgent>& entry : m_flockAgentPawns) {
        FlockAgent* other = entry.Get();
        if (other == nullptr || other == &from) continue;
        // Runs before the distance is measured, so the predicate is called for every other live
        // agent, even a distant one.
        if (!accept(*other)) continue;
        const float squared = (other->HorizontalPosition() - origin).sqrMagnitude();
        // Strictly less, so on a tie the agent registered first wins.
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
