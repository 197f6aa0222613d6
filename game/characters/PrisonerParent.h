#pragma once

#include <optional>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "framework/gameplay/statemachine/StateMachine.h"
#include "game/characters/CloseInWatch.h"
#include "game/characters/Character.h"

// The fighting side of the player and its freed prisoners: remembers the guards that attacked,
// picks one, closes in on it every physics step and hits it while in range. The concrete class
// creates the state machine when the object is created; the per-frame hook steps it.
class PrisonerParent : public Character {
public:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    virtual void AttackOnEnter();
    // The Attack state's per-frame work: drop a dead target, pick a new one, fight, and give up a
    // target the fight has stalled at.
    virtual void AttackOnUpdate();
    virtual void HandlePrisionerAttack(Character* guard);

    // A target that is dead, or whose object is gone with its stage, leaves the list.
    void CheckIfGuardIsDead();
    void FindNewGuard();
    // Every report of `guard` leaves the list; the next reported guard, if any, becomes the target.
    void ForgetGuard(const Character& guard);
    void Attack();
    void AttackMovement();

    void Reset() override;
    void HandleStartGameEvent() override {}

    Character* GuardTarget() const { return m_guardTarget.Get(); }
    const std::vector<engine::Ref<Character>>& GuardsTarget() const { return m_guardsTarget; }
    int CurrentState() const { return m_stateMachine ? m_stateMachine->GetState() : -1; }

protected:
    PXGameplay::StateMachine& Machine();

    std::vector<engine::Ref<Character>> m_guardsTarget;
    engine::Ref<Character> m_guardTarget;
    std::optional<PXGameplay::StateMachine> m_stateMachine;

private:
    engine::Routine AttackRoutine();
    // A fighter cannot be called off a fight (the player's joystick is ignored, a prisoner only
    // follows again once it has no target), so one held at bars or across a wall would stand
    // there for good: it gives that guard up.
    void GiveUpStalledTarget();

    CloseInWatch m_closeIn;
};
