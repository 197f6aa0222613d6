/*
 * Runs the health, attacks, animations and ragdoll of a fighting character. Awake gathers the body
 * parts that the reset in Start relies on. FightStep times the blows and passes them through Hit
 * to the other character's Hitted, which takes off health and, once none is left, lets the limbs
 * go limp and throws them. A reset restores health and power, stops the main body and gives the
 * animator control again.
 */
#include "game/characters/Character.h"

#include "engine/core/Time.h"

#include <stdexcept>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/assets/Fields.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/core/ui/UIAnimator.h"
#include "game/events/GameplayEvents.h"

namespace {

template <class T>
T& Required(const engine::Ref<T>& ref, const engine::Component& owner, const char* what) {
    if (T* found = ref.Get()) return *found;
    throw std::logic_error("character '" + owner.name() + "' has no " + what);
}

}  // namespace

void Character::Awake() {
    m_rigidbody.Reset(GetComponent<engine::Rigidbody>());
    m_animator.Reset(GetComponent<engine::Animator>());
    m_uiAnimator.Reset(GetComponent<PXCore::UI::UIAnimator>());
    CollectRagdollBodies();
}

void Character::CollectRagdollBodies() {
    engine::GameObject& ragdolls = Required(m_ragdollsParent, *this, "ragdolls parent (m_ragdollsParent)");
    // Emptying the list first keeps a second collection from entering a limb twice, which would
    // double the pushes it receives.
    m_ragdollRigidBodies.clear();
    const int ownLayer = gameObject().layer();
    for (engine::Rigidbody* body : ragdolls.GetComponentsInChildren<engine::Rigidbody>(true)) {
        m_ragdollRigidBodies.emplace_back(body);
        // The limbs sit inside the character's own capsule: sharing a layer, the kinematic limbs
        // would shove the capsule they live in and a limp body would be thrown out of it.
        const int limbLayer = body->gameObject().layer();
        // A limb on the character's own layer is skipped, since ignoring that layer against itself
        // would stop objects on it from colliding with each other.
        if (limbLayer != ownLayer) engine::Physics::IgnoreLayerCollision(limbLayer, ownLayer);
    }
}

void Character::Start() { Reset(); }

void Character::OnEnable() {
    GameplayEvents::ResetEvent.Subscribe(GameplayEvents::BasicDelegate::Bind(this, &Character::HandleResetEvent));
    GameplayEvents::StartGameEvent.Subscribe(
        GameplayEvents::BasicDelegate::Bind(this, &Character::HandleStartGameEvent));
}

void Character::OnDisable() {
    GameplayEvents::ResetEvent.Unsubscribe(GameplayEvents::BasicDelegate::Bind(this, &Character::HandleResetEvent));
    GameplayEvents::StartGameEvent.Unsubscribe(
        GameplayEvents::BasicDelegate::Bind(this, &Character::HandleStartGameEvent));
}

void Character::Hit(Character& character, float power) { character.Hitted(power); }

void Character::Hitted(float damage) {
    m_health -= damage;
    // Health of exactly zero counts as dead. From 10, hits of 4 leave 6, 2 and then -2, so the
    // third one kills.
    if (m_health > 0.0f) return;
    // Every further hit on a dead body pushes and spins it again.
    m_isDead = true;
    const engine::Vector3 forward = transform().forward();
    const engine::Vector3 pushDirection{-forward.x, engine::Random::Range(1.0f, 1.5f), -forward.z};
    const float spinX = engine::Random::Range(-1.0f, 1.0f);
    const float spinY = engine::Random::Range(-1.0f, 1.0f);
    const engine::Vector3 spinAxis{spinX, spinY, 0.0f};
    // The limbs have to stop being kinematic before the push and spin, because kinematic bodies do
    // not respond to forces.
    Ragdoll(true);
    ApplyForceToRagdoll(pushDirection, m_ragdollPushForce);
    ApplyTorqueToRagdoll(spinAxis, m_ragdollTorqueForce);
    PlayIdleAnimation();
}

void Character::Ragdoll(bool ragdoll) {
    // Animator and physics take turns: while the limbs are simulated the animator is off, or both
    // would drive the same pose.
    BodyAnimator().SetEnabled(!ragdoll);
    for (const auto& ref : m_ragdollRigidBodies) {
        if (engine::Rigidbody* body = ref.Get()) body->SetIsKinematic(!ragdoll);
    }
}

void Character::ApplyForceToRagdoll(const engine::Vector3& direction, float strength) {
    for (const auto& ref : m_ragdollRigidBodies) {
        if (engine::Rigidbody* body = ref.Get())
            body->AddForce(direction * strength, engine::ForceMode::VelocityChange);
    }
}

void Character::ApplyTorqueToRagdoll(const engine::Vector3& direction, float strength) {
    for (const auto& ref : m_ragdollRigidBodies) {
        engine::Rigidbody* body = ref.Get();
        if (!body) continue;
        // The cap is set before the torque, so the new spin is limited by this value and not by
        // the body's earlier one.
        body->SetMaxAngularVelocity(RAGDOLL_MAX_ANGULAR_VELOCITY);
        body->AddTorque(direction * strength, engine::ForceMode::VelocityChange);
    }
}

void Character::PlayIdleAnimation() { PlayBodyAnimation(ANIM_ANIM_IDLE, 0.0f); }

void Character::PlayWalkAnimation() { PlayBodyAnimation(ANIM_ANIM_WALK_ARMS, 0.0f); }

// A normalized start: the run picks up a quarter into its cycle.
void Character::PlayRunAnimation() { PlayBodyAnimation(ANIM_ANIM_RUNARMS, 0.25f); }

void Character::PlayFightAnimation() { PlayBodyAnimation(ANIM_ANIM_FIGHT, 0.0f); }

void Character::PlayBodyAnimation(const char* animationName, float startTime) {
    PXCore::UI::UIAnimator& animator = BodyUIAnimator();
    // Fight steps ask for their animation again and again; returning early lets the current one
    // carry on instead of starting over.
    if (animator.GetCurrentAnim() == animationName) return;
    animator.PlayAnimation(animationName, {}, startTime, false, 0.0f, 0);
}

// All or nothing: full speed beyond that share of the attack range, none at or inside it, with no
// slowing down in between.
float Character::ChaseSpeed(float distanceToTarget) const {
    return distanceToTarget > m_attackRange * CLOSE_IN_SHARE ? m_maxMovementSpeed : 0.0f;
}

void Character::FightStep(Character& target) {
    if (engine::Vector3::Distance(transform().position(), target.transform().position()) > m_attackRange) {
        // Leaving the range throws away the time gathered so far, so the next blow waits the full
        // m_maxAttackTime again.
        m_attackTime = 0.0f;
        PlayRunAnimation();
        return;
    }
    PlayFightAnimation();
    m_attackTime += engine::Time::deltaTime();
    // With a limit of 1 second and steps of 0.3, the sums run 0.3, 0.6, 0.9 and 1.2, so the fourth
    // step hits; the extra 0.2 is dropped.
    if (m_attackTime >= m_maxAttackTime) {
        Hit(target, m_power);
        m_attackTime = 0.0f;
    }
}

void Character::Reset() {
    m_isDead = false;
    m_attackTime = 0.0f;
    m_health = m_maxHealth;
    m_power = m_maxPower;
    engine::Rigidbody& body = MainBody();
    body.SetVelocity(engine::Vector3::zero());
    body.SetAngularVelocity(engine::Vector3::zero());
    Ragdoll(false);
}

void Character::HandleResetEvent() { Reset(); }

engine::Rigidbody& Character::MainBody() const { return Required(m_rigidbody, *this, "Rigidbody"); }

engine::Animator& Character::BodyAnimator() const { return Required(m_animator, *this, "Animator"); }

PXCore::UI::UIAnimator& Character::BodyUIAnimator() const { return Required(m_uiAnimator, *this, "UIAnimator"); }

void Character::Reflect(engine::Fields& f) {
    Behaviour::Reflect(f);
    f("m_maxMovementSpeed", m_maxMovementSpeed);
    f("m_maxRotationSpeed", m_maxRotationSpeed);
    f("m_maxPower", m_maxPower);
    f("m_maxHealth", m_maxHealth);
    f("m_attackRange", m_attackRange);
    f("m_maxAttackTime", m_maxAttackTime);
    // Has to be filled in, since collecting the limbs in Awake throws without it.
    f("m_ragdollsParent", m_ragdollsParent);
    f("m_ragdollPushForce", m_ragdollPushForce);
    f("m_ragdollTorqueForce", m_ragdollTorqueForce);
}
