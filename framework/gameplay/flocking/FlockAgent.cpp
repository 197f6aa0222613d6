/*
 * Steers one agent by replacing its body's velocity in Update. Awake secures the body, Start draws
 * the agent's own spacing factor, and Update asks CalculateFlockVelocity for the blend and limits
 * it to the flock's MaxVelocity(). Leader, weights and neighbours come from the FlockManager
 * singleton, so the agent itself keeps only its body, its movement settings and its factor.
 */
#include "framework/gameplay/flocking/FlockAgent.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/gameplay/flocking/FlockManager.h"
#include "framework/gameplay/flocking/MathHelper.h"

namespace PXGameplay {

ENGINE_REGISTER_COMPONENT(FlockAgent, "FlockAgent");

namespace {
// Agents keep slightly different distances from each other.
constexpr float kMinPersonalSpace = 0.8f;
constexpr float kMaxPersonalSpace = 1.25f;
// Share of the repulsion an agent keeps when it does not head for the leader.
constexpr float kHoldingRepulsionShare = 0.05f;

engine::Vector3 Horizontal(engine::Vector3 v) {
    v.y = 0.0f;
    return v;
}
}  // namespace

void FlockAgent::Reflect(engine::Fields& f) {
    Behaviour::Reflect(f);
    f("m_personalSpaceWeighting", m_personalSpaceWeighting);
    f("m_canMove", m_canMove);
    f("m_followMode", m_followMode);
}

void FlockAgent::Awake() {
    // The agent moves through its body; one is added when the object came without it.
    engine::Rigidbody* body = GetComponent<engine::Rigidbody>();
    m_rigidbody.Reset(body ? body : gameObject().AddComponent<engine::Rigidbody>());
}

void FlockAgent::Start() {
    // Replaces any value loaded through Reflect. A draw of 0.5 gives 0.8 + 0.45 * 0.5 = 1.025; a
    // larger factor strengthens the push away from others.
    m_personalSpaceWeighting = kMinPersonalSpace + (kMaxPersonalSpace - kMinPersonalSpace) * engine::Random::value();
}

void FlockAgent::Update() {
    engine::Rigidbody* body = m_rigidbody.Get();
    if (body == nullptr) return;
    // Checked before the manager is looked up, so a held agent stops even without a flock; a free
    // agent without a manager keeps the velocity it had.
    if (!m_canMove) {
        body->SetVelocity(engine::Vector3::zero());
        return;
    }
    const FlockManager* flock = FlockManager::Instance();
    if (flock == nullptr) return;
    body->SetVelocity(MathHelper::LimitMagnitude(CalculateFlockVelocity(), flock->MaxVelocity()));
}

engine::Vector3 FlockAgent::HorizontalPosition() const { return Horizontal(transform().position()); }

engine::Vector3 FlockAgent::CalculateFlockVelocity() const {
    const FlockManager* flock = FlockManager::Instance();
    if (flock == nullptr) return engine::Vector3::zero();
    const engine::Vector3 leaderVelocity = flock->GetLeaderVelocity();
    const engine::Vector3 repulsion = flock->CumulativeRepulsiveForce(*this);
    float repulsionWeight = flock->m_repulsionWeighting;

    engine::Vector3 attraction = engine::Vector3::zero();
    if (m_followMode == FollowMode::DONT_MOVE_TOWARDS_LEADER) {
        // The pull is dropped but the leader's velocity is still matched. With a repulsion
        // weighting of 2 the push counts 0.1 before the personal factor.
        repulsionWeight *= kHoldingRepulsionShare;
    } else if (const engine::Rigidbody* leader = flock->GetLeader()) {
        const engine::Vector3 toLeader = Horizontal(leader->transform().position()) - HorizontalPosition();
        const float pull = MathHelper::KeyInterpolate(toLeader.magnitude(), flock->m_minAttractionRange,
                                                      flock->m_maxAttractionRange, 0.0f, 1.0f);
        attraction = toLeader.normalized() * pull;
    }
    // Pull and push are horizontal, so any vertical speed comes from the leader's velocity.
    return leaderVelocity * flock->m_velocityMatchWeighting + attraction * flock->m_attractionWeighting +
           (repulsion * repulsionWeight) * m_personalSpaceWeighting;
}

}  // namespace PXGameplay
