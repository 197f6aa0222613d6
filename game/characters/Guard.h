#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "framework/gameplay/statemachine/StateMachine.h"
#include "game/characters/Character.h"

namespace engine {
class SplineControlPoint;
class SplineController;
class SplinePath;
}  // namespace engine
class FieldOfView;
class Player;

// The level's opponent: waits for the start, patrols its spline from control point to control
// point (speeding up after each pause, slowing to a stop at each point), and once one of its vision
// cones hands it a character chases and beats it by physics, then the player's other freed
// prisoners, then the player, until no living target is left or it dies itself.
class Guard : public Character {
public:
    enum class States : std::int32_t {
        WAITING_START_GAME = 0,
        IDLE,
        PATROL,
        REACH_POINT,
        ATTACK,
        DEAD,
        PLAYER_CAPTURED,
        COUNT
    };

    void Awake() override;
    void Update() override;

    // A cone has seen `character`: chase it (only the target changes while already attacking).
    void FoundPrisoner(Character* character);
    void Hitted(float damage) override;
    void Reset() override;
    void HandleStartGameEvent() override;

    // Advances m_indexSegment to the next control point: round a closed path, back and forth on an
    // open one.
    void CheckCurrentSegment();
    // Turns towards the way the guard moved since the last call, at most m_maxRotationSpeed.
    void Rotate();
    engine::Routine IncreaseSplineSpeed();
    engine::Routine DecreaseSplineSpeed();
    // One physics step of closing in on the target.
    void AttackMovement();
    void CheckIfPrisonerIsDead();
    void FindNewPrisoner();
    void Attack();

    // A uniformly chosen entry of the player's freed prisoners that still exists, or null.
    static Character* RandomFreedPrisoner(::Player& player);

    bool IsState(States state) const { return m_stateMachine && m_stateMachine->IsState(state); }
    int CurrentState() const { return m_stateMachine ? m_stateMachine->GetState() : -1; }
    Character* PrisonerTarget() const { return m_prisonerTarget.Get(); }
    int IndexSegment() const { return m_indexSegment; }
    bool IsMovingForward() const { return m_isMovingForward; }

    void Reflect(engine::Fields& f) override;

private:
    void IdleOnEnter();
    void IdleOnUpdate();
    void PatrolOnEnter();
    void PatrolOnUpdate();
    void ReachPointOnEnter();
    void ReachPointOnUpdate();
    void AttackOnEnter();
    void AttackOnUpdate();
    void DeadOnEnter();
    void PlayerCapturedOnEnter();

    // Moves the controller's speed linearly to `endValue` over `duration` seconds, once per frame.
    // Runs `ramp` as the guard's one speed ramp, stopping the one still running.
    void StartSpeedRamp(engine::Routine ramp);
    engine::Routine RampSplineSpeed(float endValue, float duration);
    engine::Routine ChaseRoutine();
    PXGameplay::StateMachine& Machine();
    engine::SplineController& Controller() const;
    void StopBody();

protected:
    // Configuration.
    float m_idleTime = 0.0f;
    float m_maxPatrolMovementSpeed = 0.0f;
    float m_accelerationTime = 0.0f;
    float m_decelerationTime = 0.0f;
    float m_pointDistance = 0.0f;
    engine::Ref<engine::SplinePath> m_spline;

    // Run time.
    std::optional<PXGameplay::StateMachine> m_stateMachine;
    engine::Ref<engine::SplineController> m_splineController;
    std::vector<engine::Ref<engine::SplineControlPoint>> m_splineSegments;
    std::vector<engine::Ref<FieldOfView>> m_fov;
    int m_indexSegment = 1;
    bool m_isMovingForward = true;
    engine::Vector3 m_lastPosition{0, 0, 0};
    engine::Ref<Character> m_prisonerTarget;
    engine::RoutineHandle m_speedRamp;
};
