/*
 * Runs a guard as a state machine that Awake builds and Update ticks. After the start notification
 * it circles through IDLE, PATROL and REACH_POINT along its spline; a cone's call to FoundPrisoner
 * moves it to ATTACK, which ends in DEAD or PLAYER_CAPTURED. Timed work runs in routines beside
 * the states: a speed ramp while patrolling and a chase in fixed steps while attacking, each
 * stopped when its state's work is over. m_prisonerTarget links the two halves of an attack, as
 * the chase moves towards it while the state's update picks and strikes it. Reset undoes what an
 * attack changed and returns the guard to waiting.
 */
#include "game/characters/Guard.h"

#include <stdexcept>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Fields.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/packages/spline/SplineControlPoint.h"
#include "engine/packages/spline/SplineController.h"
#include "engine/packages/spline/SplinePath.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/characters/FieldOfView.h"
#include "game/characters/Player.h"
#include "game/core/GameManager.h"

ENGINE_REGISTER_COMPONENT(Guard, "Guard");

namespace {

::Player* RegisteredPlayer() {
    GameManager* manager = GameManager::Instance();
    return manager ? manager->Player() : nullptr;
}

}  // namespace

void Guard::Reflect(engine::Fields& f) {
    Character::Reflect(f);
    f("m_idleTime", m_idleTime);
    f("m_maxPatrolMovementSpeed", m_maxPatrolMovementSpeed);
    f("m_accelerationTime", m_accelerationTime);
    f("m_decelerationTime", m_decelerationTime);
    f("m_pointDistance", m_pointDistance);
    f("m_spline", m_spline);
}

void Guard::Awake() {
    Character::Awake();
    // The controller is looked up only for a guard with a path. Controller() throws without one,
    // so its callers must first know that there is a spline.
    if (engine::SplinePath* spline = m_spline.Get()) {
        m_splineController.Reset(GetComponent<engine::SplineController>());
        m_splineSegments.clear();
        for (engine::SplineControlPoint* point : spline->ControlPoints()) m_splineSegments.emplace_back(point);
    }
    m_fov.clear();
    for (FieldOfView* cone : gameObject().GetComponentsInChildren<FieldOfView>(true)) m_fov.emplace_back(cone);

    m_stateMachine.emplace(States::COUNT);
    PXGameplay::StateMachine& machine = *m_stateMachine;
    // No handlers: the guard does nothing here until HandleStartGameEvent moves it on.
    machine.RegisterState(States::WAITING_START_GAME);
    machine.RegisterState(
        States::IDLE, [this] { IdleOnEnter(); }, [this] { IdleOnUpdate(); });
    machine.RegisterState(
        States::PATROL, [this] { PatrolOnEnter(); }, [this] { PatrolOnUpdate(); });
    machine.RegisterState(
        States::REACH_POINT, [this] { ReachPointOnEnter(); }, [this] { ReachPointOnUpdate(); });
    machine.RegisterState(
        States::ATTACK, [this] { AttackOnEnter(); }, [this] { AttackOnUpdate(); });
    // This state and the next have no update handler, so neither leaves by itself.
    machine.RegisterState(States::DEAD, [this] { DeadOnEnter(); });
    machine.RegisterState(States::PLAYER_CAPTURED, [this] { PlayerCapturedOnEnter(); });
}

void Guard::Update() { Machine().Update(); }

// Only Awake creates the machine; a notification or hit that arrives earlier throws here.
PXGameplay::StateMachine& Guard::Machine() {
    if (!m_stateMachine) throw std::logic_error("guard '" + name() + "' has no state machine");
    return *m_stateMachine;
}

engine::SplineController& Guard::Controller() const {
    if (engine::SplineController* controller = m_splineController.Get()) return *controller;
    throw std::logic_error("guard '" + name() + "' has a patrol spline but no SplineController");
}

// Notifications and hits.

void Guard::FoundPrisoner(Character* character) {
    // The target must be set before the state: an ATTACK update that finds neither a target nor a
    // replacement goes straight on to PLAYER_CAPTURED.
    m_prisonerTarget.Reset(character);
    Machine().SetState(States::ATTACK);
}

void Guard::Hitted(float damage) {
    // The base handles the damage first, so m_isDead is read with this hit counted.
    Character::Hitted(damage);
    if (m_isDead) Machine().SetState(States::DEAD);
}

void Guard::HandleStartGameEvent() { Machine().SetState(States::IDLE); }

void Guard::Reset() {
    Character::Reset();
    m_prisonerTarget.Reset(nullptr);
    // The patrol first heads for the second control point, index 1.
    m_indexSegment = 1;
    m_isMovingForward = true;
    Machine().SetState(States::WAITING_START_GAME);
    // Zero stands for no earlier position, so the first Rotate only records where the guard is and
    // does not turn it.
    m_lastPosition = engine::Vector3::zero();
    // The spline moves the guard again, so the body goes back to kinematic after an attack made it
    // dynamic.
    MainBody().SetIsKinematic(true);
    for (const auto& cone : m_fov) {
        if (FieldOfView* fov = cone.Get()) fov->gameObject().SetActive(true);
    }
    engine::SplinePath* spline = m_spline.Get();
    if (!spline) return;
    engine::SplineController& controller = Controller();
    // AttackOnEnter takes the spline away from the controller; without it here the patrol could
    // not resume.
    if (!controller.spline()) controller.SetSpline(spline);
    const bool closed = controller.spline()->isClosed();
    // Must agree with CheckCurrentSegment, which wraps round on a closed path and turns back at
    // the ends of an open one.
    controller.SetClampMode(closed ? engine::SplineClampMode::Loop : engine::SplineClampMode::PingPong);
    // Playing at speed zero keeps the guard in place until PATROL ramps the speed up.
    controller.SetFollowSpeed(0.0f);
    controller.Play();
}

// Patrol.

void Guard::IdleOnEnter() {
    // A guard without a path stays in IDLE, standing, until a cone hands it a target.
    if (!m_spline) return;
    m_movementSpeed = 0.0f;
    m_movementRotation = 0.0f;
    Controller().SetFollowSpeed(0.0f);
}

void Guard::IdleOnUpdate() {
    if (m_spline && Machine().GetStateTime() > m_idleTime) Machine().SetState(States::PATROL);
}

void Guard::PatrolOnEnter() { StartSpeedRamp(IncreaseSplineSpeed()); }

void Guard::PatrolOnUpdate() {
    if (m_splineSegments.empty()) return;
    Rotate();
    // A path of fewer points than the index names cannot be walked; the guard stands and watches.
    if (m_indexSegment < 0 || m_indexSegment >= static_cast<int>(m_splineSegments.size())) return;
    const engine::SplineControlPoint* next = m_splineSegments[static_cast<std::size_t>(m_indexSegment)].Get();
    if (!next) return;
    if (engine::Vector3::Distance(transform().position(), next->position()) < m_pointDistance) {
        // The index moves on now, so that the next PATROL already aims at the following point
        // while the guard slows down at this one.
        CheckCurrentSegment();
        Machine().SetState(States::REACH_POINT);
    }
}

void Guard::ReachPointOnEnter() { StartSpeedRamp(DecreaseSplineSpeed()); }

void Guard::ReachPointOnUpdate() {
    // The guard still moves along the spline while it brakes, so it goes on turning into its path.
    if (!m_splineSegments.empty()) Rotate();
}

// Faces the way the guard has moved since the last call, ignoring height, instead of asking the
// spline for a direction.
void Guard::Rotate() {
    const engine::Vector3 position = transform().position();
    if (m_lastPosition != engine::Vector3::zero()) {
        const engine::Vector3 moved = position - m_lastPosition;
        const engine::Vector3 heading{moved.x, 0.0f, moved.z};
        // Standing still gives no way to face.
        if (heading.sqrMagnitude() > 0.0f) {
            // The turning speed is in radians per second: 3.14 at a frame of 0.02 seconds allows
            // about 0.063 radians, or 3.6 degrees.
            const float maxRadians = m_maxRotationSpeed * engine::Time::deltaTime();
            const engine::Vector3 facing =
                engine::Vector3::RotateTowards(transform().forward(), heading, maxRadians, 0.0f);
            transform().SetRotation(engine::Quaternion::LookRotation(facing, engine::Vector3::up()));
        }
    }
    m_lastPosition = position;
}

// With four points, a closed path visits 1, 2, 3, 0, 1, and an open one 1, 2, 3, 2, 1, 0, 1. At an
// open end the index steps back in the same call that flips the direction, so no point is aimed at
// twice in a row.
void Guard::CheckCurrentSegment() {
    const int count = static_cast<int>(m_splineSegments.size());
    const engine::SplinePath* spline = m_spline.Get();
    if (spline && spline->isClosed()) {
        m_indexSegment = m_indexSegment + 1 < count ? m_indexSegment + 1 : 0;
        return;
    }
    if (m_isMovingForward) {
        if (m_indexSegment + 1 < count) {
            ++m_indexSegment;
        } else {
            --m_indexSegment;
            m_isMovingForward = false;
        }
    } else if (m_indexSegment - 1 >= 0) {
        --m_indexSegment;
    } else {
        ++m_indexSegment;
        m_isMovingForward = true;
    }
}

void Guard::StartSpeedRamp(engine::Routine ramp) {
    // Two ramps at once would both write the speed: on a short segment the speed-up outlives the
    // slow-down and drives the guard on through IDLE.
    if (m_speedRamp) StopRoutine(m_speedRamp);
    m_speedRamp = StartRoutine(std::move(ramp));
}

// Starts from the current speed, so a ramp that replaces another causes no jump. The loop stops
// short of endValue: from 0 to 4 over 2 seconds in frames of 0.5 it sets 0, 1, 2 and 3, and the
// caller sets the 4. A duration of zero skips the loop and with it the division.
engine::Routine Guard::RampSplineSpeed(float endValue, float duration) {
    const float start = Controller().followSpeed();
    float t = 0.0f;
    PlayWalkAnimation();
    while (t < duration) {
        Controller().SetFollowSpeed(engine::Mathf::Lerp(start, endValue, t / duration));
        t += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
}

engine::Routine Guard::IncreaseSplineSpeed() {
    co_await RampSplineSpeed(m_maxPatrolMovementSpeed, m_accelerationTime);
    PlayRunAnimation();
    Controller().SetFollowSpeed(m_maxPatrolMovementSpeed);
}

engine::Routine Guard::DecreaseSplineSpeed() {
    co_await RampSplineSpeed(0.0f, m_decelerationTime);
    PlayIdleAnimation();
    Controller().SetFollowSpeed(0.0f);
    // The end of the braking, not an update handler, is what leaves REACH_POINT and closes the
    // patrol circle.
    Machine().SetState(States::IDLE);
}

// Attack.

void Guard::AttackOnEnter() {
    MainBody().SetIsKinematic(false);
    // Otherwise the controller would go on pulling the guard along its path during the chase.
    if (m_spline) Controller().SetSpline(nullptr);
    // A braking ramp left running would finish and set IDLE in the middle of the attack. The chase
    // has to start after this call, or it would be stopped too.
    StopAllRoutines();
    StartRoutine(ChaseRoutine());
    // A guard that has a target needs no further sightings; Reset switches the cones on again.
    for (const auto& cone : m_fov) {
        if (FieldOfView* fov = cone.Get()) fov->gameObject().SetActive(false);
    }
}

// Moves in step with physics, which carries out the queued moves, and runs until an end state
// stops all routines.
engine::Routine Guard::ChaseRoutine() {
    while (true) {
        AttackMovement();
        co_await engine::WaitForFixedUpdate{};
    }
}

void Guard::AttackMovement() {
    const Character* target = m_prisonerTarget.Get();
    // With no target the guard queues no move; the next AttackOnUpdate finds another or ends the
    // attack.
    if (!target) return;
    const engine::Vector3 targetPosition = target->transform().position();
    const float distance = engine::Vector3::Distance(transform().position(), targetPosition);
    const float speed = ChaseSpeed(distance);
    transform().LookAt(targetPosition, engine::Vector3::up());
    engine::Rigidbody& body = MainBody();
    body.MoveRotation(transform().rotation());
    // One fixed step's share of the way: a speed of 5 at 0.02 seconds is 0.1 units.
    body.MovePosition(transform().position() + transform().forward() * speed * engine::Time::fixedDeltaTime());
}

// The order matters: a dead target is dropped, then replaced, then struck. Only when no
// replacement was found does the guard stop, so testing for that earlier would end the attack with
// prisoners still free.
void Guard::AttackOnUpdate() {
    CheckIfPrisonerIsDead();
    FindNewPrisoner();
    Attack();
    if (!m_prisonerTarget) Machine().SetState(States::PLAYER_CAPTURED);
}

void Guard::CheckIfPrisonerIsDead() {
    if (const Character* target = m_prisonerTarget.Get(); target && target->IsDead()) m_prisonerTarget.Reset(nullptr);
}

Character* Guard::RandomFreedPrisoner(::Player& player) {
    std::vector<Character*> living;
    for (const auto& entry : player.Prisoners()) {
        // A prisoner destroyed with its stage reads empty and cannot be chased.
        if (Character* prisoner = entry.Get()) living.push_back(prisoner);
    }
    // Null tells the callers to fall back on the player.
    if (living.empty()) return nullptr;
    return living[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(living.size())))];
}

void Guard::FindNewPrisoner() {
    Character* target = m_prisonerTarget.Get();
    ::Player* player = RegisteredPlayer();
    // A freed prisoner is chased to the end; only the player is traded for one.
    if (target && target != player) return;
    if (!player) return;
    // Also runs while the player is the target, so a prisoner freed during the chase draws the
    // guard away. A dead player is not picked, which leaves the target empty and ends the attack.
    if (Character* prisoner = RandomFreedPrisoner(*player)) {
        m_prisonerTarget.Reset(prisoner);
    } else if (!target && !player->IsDead()) {
        m_prisonerTarget.Reset(player);
    }
}

void Guard::Attack() {
    if (Character* target = m_prisonerTarget.Get()) FightStep(*target);
}

// End states.

void Guard::StopBody() {
    engine::Rigidbody& body = MainBody();
    // The last chase step has queued a move for the coming physics step: the guard stays put instead.
    body.MovePosition(body.position());
    body.MoveRotation(body.rotation());
    // After an attack the body is dynamic and would drift on with whatever speed it had.
    body.SetVelocity(engine::Vector3::zero());
    body.SetAngularVelocity(engine::Vector3::zero());
}

void Guard::DeadOnEnter() {
    // The chase must end before StopBody, or its next step would queue another move.
    StopAllRoutines();
    StopBody();
}

void Guard::PlayerCapturedOnEnter() {
    StopAllRoutines();
    PlayIdleAnimation();
    StopBody();
}
