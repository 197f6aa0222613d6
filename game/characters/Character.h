#pragma once

#include <vector>

#include "engine/core/Vector3.h"
#include "engine/scene/ComponentBase.h"
#include "engine/scene/Ref.h"

namespace engine {
class Animator;
class GameObject;
class Rigidbody;
}  // namespace engine
namespace PXCore::UI {
class UIAnimator;
}

// Base of every fighter: tuning, health and the power of a hit, dying into a ragdoll, the four body
// animations and the reaction to the game-wide start and reset notifications. The object must carry
// a Rigidbody, an Animator and a UIAnimator; m_ragdollsParent names the root of the ragdoll's bodies.
class Character : public engine::Behaviour {
public:
    static constexpr const char* ANIM_ANIM_IDLE = "Anim-Idle";
    static constexpr const char* ANIM_ANIM_WALK_ARMS = "Anim-Walk-Arms";
    static constexpr const char* ANIM_ANIM_RUNARMS = "Anim-RunArms";
    static constexpr const char* ANIM_ANIM_FIGHT = "Anim-Fight";
    // The limbs must be free to tumble however hard the death spin is.
    static constexpr float RAGDOLL_MAX_ANGULAR_VELOCITY = 1000.0f;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    bool IsDead() const { return m_isDead; }
    float Health() const { return m_health; }
    // Deals a hit of `power` to `character` through its own Hitted.
    void Hit(Character& character, float power);
    virtual void Hitted(float damage);

    void Ragdoll(bool ragdoll);
    void ApplyForceToRagdoll(const engine::Vector3& direction, float strength);
    void ApplyTorqueToRagdoll(const engine::Vector3& direction, float strength);

    void PlayIdleAnimation();
    void PlayWalkAnimation();
    void PlayRunAnimation();
    void PlayFightAnimation();

    virtual void Reset();
    void HandleResetEvent();
    virtual void HandleStartGameEvent() = 0;

    void Reflect(engine::Fields& f) override;

protected:
    // One frame of a fight: out of range it runs (and the swing starts over); in range it swings
    // and lands a hit every m_maxAttackTime seconds.
    void FightStep(Character& target);
    // How fast to close in on a target this far away. Fighters close in to a share of their range:
    // one that stopped right at its edge is nudged out again by the crowd round the target, and
    // every step out starts its swing over, so it would never strike.
    float ChaseSpeed(float distanceToTarget) const;
    static constexpr float CLOSE_IN_SHARE = 0.75f;

    engine::Rigidbody& MainBody() const;
    engine::Animator& BodyAnimator() const;
    PXCore::UI::UIAnimator& BodyUIAnimator() const;

    // Configuration.
    float m_maxMovementSpeed = 0.0f;
    float m_maxRotationSpeed = 0.0f;
    float m_maxPower = 0.0f;
    float m_maxHealth = 0.0f;
    float m_attackRange = 0.0f;
    float m_maxAttackTime = 0.0f;
    engine::Ref<engine::GameObject> m_ragdollsParent;
    float m_ragdollPushForce = 0.0f;
    float m_ragdollTorqueForce = 0.0f;

    // Run time.
    float m_movementSpeed = 0.0f;
    float m_movementRotation = 0.0f;
    float m_attackTime = 0.0f;
    float m_health = 0.0f;
    float m_power = 0.0f;
    std::vector<engine::Ref<engine::Rigidbody>> m_ragdollRigidBodies;
    engine::Ref<engine::Animator> m_animator;
    engine::Ref<PXCore::UI::UIAnimator> m_uiAnimator;
    bool m_isDead = false;
    engine::Ref<engine::Rigidbody> m_rigidbody;

private:
    void CollectRagdollBodies();
    void PlayBodyAnimation(const char* animationName, float startTime);
};
