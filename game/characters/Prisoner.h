#pragma once

#include <cstdint>

#include "engine/scene/Ref.h"
#include "game/characters/MeshChanger.h"
#include "game/characters/PrisonerParent.h"

namespace engine {
class GameObject;
class SphereCollider;
}  // namespace engine
namespace PXGameplay {
class FlockAgent;
class FlockManager;
}  // namespace PXGameplay
class Player;

// A prisoner waiting, faded, to be freed. The player's touch frees it: it takes its normal look,
// becomes a free body, joins the player's list and follows in the flock; it fights the guards
// reported while it follows and leaves the list when it dies.
class Prisoner : public PrisonerParent {
public:
    enum class States : std::int32_t { WAITING_START_GAME = 0, IDLE, FOLLOW, ATTACK, DEAD, COUNT };

    static constexpr const char* PLAYER_TAG = "Player";
    // A follower at this speed or faster runs; slower, it stands.
    static constexpr float RUN_SPEED = 2.0f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void IdleOnEnter();
    void FollowOnEnter();
    void FollowOnUpdate();
    void AttackOnEnter() override;
    void AttackOnUpdate() override;
    void DeadOnEnter();

    void Hitted(float damage) override;
    void Reset() override;
    void HandleStartGameEvent() override;
    void HandlePrisionerAttack(Character* guard) override;

    bool IsState(States state) const { return m_stateMachine && m_stateMachine->IsState(state); }

    void Reflect(engine::Fields& f) override;

private:
    void Free(::Player& player);
    void ForEachPart(void (MeshChanger::*swap)() const) const;
    PXGameplay::FlockAgent& Agent() const;

    // Configuration.
    MeshChanger m_body;
    MeshChanger m_rightLeg;
    MeshChanger m_leftLeg;
    MeshChanger m_head;
    MeshChanger m_rightHand;
    MeshChanger m_leftHand;
    engine::Ref<engine::GameObject> m_worldCanvas;

    // Run time.
    engine::Ref<PXGameplay::FlockAgent> m_flockAgent;
    engine::Ref<engine::SphereCollider> m_sphereCollider;
    engine::Ref<PXGameplay::FlockManager> m_flockManager;
};
