/*
 * Runs the fight shared by the characters that guards attack: reported guards go on a list, one of
 * them is the target, and the rest wait their turn. Each frame the update drops a dead target,
 * picks another, strikes and gives up on one it cannot reach, while a routine closes the distance
 * on each physics step. Both sides meet only in m_guardTarget, and derived classes decide when the
 * fight begins and ends.
 */
#include "game/characters/PrisonerParent.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "game/events/GameplayEvents.h"

void PrisonerParent::Start() {
    Character::Start();
    Reset();
}

void PrisonerParent::OnEnable() {
    Character::OnEnable();
    // The pointer names a virtual method, so an event reaches the derived class's override.
    // OnDisable binds the same pair to take out this subscription.
    GameplayEvents::PrisonerAttackEvent.Subscribe(
        GameplayEvents::PrisonerAttack::Bind(this, &PrisonerParent::HandlePrisionerAttack));
}

void PrisonerParent::OnDisable() {
    Character::OnDisable();
    GameplayEvents::PrisonerAttackEvent.Unsubscribe(
        GameplayEvents::PrisonerAttack::Bind(this, &PrisonerParent::HandlePrisionerAttack));
}

void PrisonerParent::Update() { Machine().Update(); }

PXGameplay::StateMachine& PrisonerParent::Machine() {
    if (!m_stateMachine) throw std::logic_error("character '" + name() + "' has no state machine");
    return *m_stateMachine;
}

void PrisonerParent::AttackOnEnter() {
    m_closeIn.Reset();
    // Stopping comes first, since it would otherwise end the new chase as well; it also clears
    // away whatever routine moved the body before.
    StopAllRoutines();
    StartRoutine(AttackRoutine());
}

engine::Routine PrisonerParent::AttackRoutine() {
    while (true) {
        AttackMovement();
        co_await engine::WaitForFixedUpdate{};
    }
}

void PrisonerParent::AttackOnUpdate() {
    // The order matters: a dead target must be gone before a new one is sought, and the strike
    // then hits the replacement in the same frame.
    CheckIfGuardIsDead();
    FindNewGuard();
    Attack();
    GiveUpStalledTarget();
}

void PrisonerParent::GiveUpStalledTarget() {
    const Character* target = m_guardTarget.Get();
    if (!target) return;
    const float distance = engine::Vector3::Distance(transform().position(), target->transform().position());
    // A target is dropped while still alive when the tracker, fed with its distance and health,
    // reports a stall.
    if (m_closeIn.Stalled(target, distance, target->Health(), engine::Time::deltaTime())) ForgetGuard(*target);
}

void PrisonerParent::CheckIfGuardIsDead() {
    const Character* target = m_guardTarget.Get();
    if (target && !target->IsDead()) return;
    if (target) {
        auto first = std::find_if(m_guardsTarget.begin(), m_guardsTarget.end(),
                                  [target](const engine::Ref<Character>& guard) { return guard.Get() == target; });
        // Only the first entry goes. A guard reported twice stays on the list once, which does no
        // harm because FindNewGuard skips the dead.
        if (first != m_guardsTarget.end()) m_guardsTarget.erase(first);
    } else {
        // Guards destroyed with their stage read empty: they can never be fought again.
        std::erase_if(m_guardsTarget, [](const engine::Ref<Character>& guard) { return !guard; });
    }
    m_guardTarget.Reset(nullptr);
}

void PrisonerParent::FindNewGuard() {
    if (m_guardTarget) return;
    // The last living guard reported wins.
    for (const auto& guard : m_guardsTarget) {
        if (Character* candidate = guard.Get(); candidate && !candidate->IsDead()) m_guardTarget.Reset(candidate);
    }
}

void PrisonerParent::ForgetGuard(const Character& guard) {
    // All entries are removed, because this guard may still be alive and FindNewGuard would
    // otherwise pick it again at once.
    std::erase_if(m_guardsTarget, [&guard](const engine::Ref<Character>& entry) { return entry.Get() == &guard; });
    if (m_guardTarget.Get() == &guard) m_guardTarget.Reset(nullptr);
    FindNewGuard();
}

void PrisonerParent::Attack() {
    if (Character* target = m_guardTarget.Get()) FightStep(*target);
}

void PrisonerParent::AttackMovement() {
    Character* target = m_guardTarget.Get();
    if (!target) return;
    const engine::Vector3 targetPosition = target->transform().position();
    const float distance = engine::Vector3::Distance(transform().position(), targetPosition);
    const float speed = ChaseSpeed(distance);
    transform().LookAt(targetPosition);
    engine::Rigidbody& body = MainBody();
    body.MoveRotation(transform().rotation());
    // Uses the forward direction that LookAt has just set, so the step leads straight at the
    // target, height included. At speed 3 and a step of 0.02 s it covers 0.06 units.
    body.MovePosition(transform().position() + transform().forward() * speed * engine::Time::fixedDeltaTime());
}

void PrisonerParent::HandlePrisionerAttack(Character* guard) {
    if (!guard) return;
    m_guardsTarget.emplace_back(guard);
    // The first report sets the target; later ones only queue, so a new guard does not interrupt
    // the current fight.
    if (!m_guardTarget) m_guardTarget.Reset(guard);
}

void PrisonerParent::Reset() {
    Character::Reset();
    m_guardsTarget.clear();
    m_guardTarget.Reset(nullptr);
}
