/*
 * Turns joystick input into movement of a physics body, and switches to fighting or to an
 * automatic run to the end point as the state machine decides. The joystick callbacks leave an
 * offset, a press flag and a speed ramp behind; a routine stepped with physics reads them and
 * moves the body. Walking, chasing and the win run are separate endless routines driving the same
 * body, so a state's enter handler stops the previous one before starting its own. Awake must have
 * built the machine before Start, whose resets already set a state.
 */
#include "game/characters/Player.h"

#include <stdexcept>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Fields.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/gameplay/flocking/FlockManager.h"
#include "framework/gameplay/input/VirtualJoystick.h"
#include "game/camera/CameraManager.h"
#include "game/core/GameManager.h"
#include "game/level/Door.h"
#include "game/level/Inventory.h"
#include "game/screens/GameScreenManager.h"

ENGINE_REGISTER_COMPONENT(Player, "Player");

namespace {

GameManager& Manager() {
    GameManager* manager = GameManager::Instance();
    if (!manager) throw std::logic_error("the player needs a game manager");
    return *manager;
}

// Turns a null pointer from the game manager into an exception that names the missing piece, so a
// badly set up level stops here rather than at a later null access.
template <class T>
T& Service(T* service, const char* what) {
    if (!service) throw std::logic_error(std::string("the game manager has no ") + what);
    return *service;
}

}  // namespace

void Player::Reflect(engine::Fields& f) {
    PrisonerParent::Reflect(f);
    f("m_accelerationTime", m_accelerationTime);
    f("m_decelerationTime", m_decelerationTime);
}

void Player::Awake() {
    // The base Awake runs first, then the machine is built with its handlers; until then IsState
    // answers false and Machine() throws.
    PrisonerParent::Awake();
    m_prisoners.clear();
    m_inventory.Reset(GetComponent<Inventory>());
    m_stateMachine.emplace(States::COUNT);
    PXGameplay::StateMachine& machine = *m_stateMachine;
    machine.RegisterState(States::WAITING_START_GAME);
    machine.RegisterState(States::IDLE);
    machine.RegisterState(States::MOVEMENT, [this] { MovementOnEnter(); });
    machine.RegisterState(States::DEAD, [this] { DeadOnEnter(); });
    machine.RegisterState(
        States::ATTACK, [this] { AttackOnEnter(); }, [this] { AttackOnUpdate(); });
    machine.RegisterState(
        States::WIN_RUN, [this] { WinRunOnEnter(); }, [this] { WinRunOnUpdate(); });
    machine.RegisterState(States::WIN, [this] { WinOnEnter(); });
}

void Player::Start() {
    // The base Start calls the virtual Reset, so Player::Reset already runs here, before the
    // player is registered anywhere. It runs once more at the end, when the manager, flock, camera
    // and joystick know the player.
    PrisonerParent::Start();
    GameManager& manager = Manager();
    manager.RegisterPlayer(this);
    Service(manager.FlockManager(), "flock manager").RegisterLeader(&MainBody());
    Service(manager.CameraManager(), "camera rig").SetTarget(&gameObject());
    Service(manager.VirtualJoystick(), "virtual joystick").RegisterControllable(this);
    Reset();
}

// Joystick.

void Player::ControlStart() {
    if (!IsState(States::MOVEMENT)) return;
    PlayWalkAnimation();
    ActivateAcceleration();
    m_isPressing = true;
}

void Player::ControlChanged(engine::Vector2 offset) {
    if (!IsState(States::MOVEMENT)) return;
    m_inputOffset = offset;
}

void Player::ControlStop() {
    if (!IsState(States::MOVEMENT)) return;
    // The offset is deliberately not cleared: Movement multiplies it by the falling speed, so the
    // player glides on in the last direction until the ramp reaches zero. Clearing m_isPressing
    // stops the turning at once.
    StopMotion();
    ActivateDeceleration();
    m_isPressing = false;
}

// Speed ramps, once per frame.

void Player::ActivateAcceleration() { StartSpeedRamp(m_maxMovementSpeed, m_accelerationTime); }

void Player::ActivateDeceleration() { StartSpeedRamp(0.0f, m_decelerationTime); }

void Player::StartSpeedRamp(float speed, float time) {
    // Two ramps at once would overwrite each other's m_movementSpeed every frame, so the running
    // one is stopped first. The new ramp starts from the speed reached so far, which avoids a jump
    // when the stick is released halfway through accelerating.
    if (m_speedRamp) StopRoutine(m_speedRamp);
    m_speedRamp = StartRoutine(SetMovementSpeed(speed, time));
}

engine::Routine Player::SetMovementSpeed(float speed, float time) {
    const float initial = m_movementSpeed;
    float timer = 0.0f;
    while (timer < time) {
        m_movementSpeed = initial + (speed - initial) * timer / time;
        timer += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    // The loop ends before it has written the end value, so the exact speed is assigned below.
    // Clearing the handle tells StartSpeedRamp that there is nothing left to stop.
    if (speed <= 0.0f) PlayIdleAnimation();
    m_speedRamp = {};
    m_movementSpeed = speed;
}

// Movement, once per physics step.

engine::Routine Player::MovementRoutine() {
    while (true) {
        Movement();
        Rotation();
        co_await engine::WaitForFixedUpdate{};
    }
}

void Player::Movement() {
    const engine::Vector3 direction{m_inputOffset.x, 0.0f, m_inputOffset.y};
    const float speed = m_movementSpeed;
    engine::Rigidbody& body = MainBody();
    const engine::Vector3 position = body.position();
    // Speed counts twice, once in the target's distance and once in the fraction of it covered.
    // With a full offset of length 1, speed 2 and a step of 0.02 s, the target is 2 units away and
    // the fraction 0.04, so the body moves 0.08 units, or 4 per second. Doubling the speed
    // therefore quadruples the pace.
    const engine::Vector3 target = position + direction * speed;
    body.MovePosition(engine::Vector3::Lerp(position, target, speed * engine::Time::fixedDeltaTime()));
    // Offset length and speed count together: half an offset at speed 2 gives 1.0 and runs, while
    // at speed 1.5 it gives 0.75 and keeps the current animation.
    if ((direction * speed).magnitude() > RUN_ANIMATION_THRESHOLD) PlayRunAnimation();
}

void Player::Rotation() {
    if (!m_isPressing) return;
    const engine::Vector3 direction{m_inputOffset.x, 0.0f, m_inputOffset.y};
    // No offset yet: there is no direction to turn towards.
    if (direction.sqrMagnitude() == 0.0f) return;
    engine::Rigidbody& body = MainBody();
    // m_maxRotationSpeed is in radians per second, while RotateTowards is given degrees. A value
    // of 3.14 with a step of 0.02 s allows about 3.6 degrees per step.
    const float maxDegrees = m_maxRotationSpeed * engine::Time::fixedDeltaTime() * engine::Mathf::Rad2Deg;
    const engine::Quaternion facing = engine::Quaternion::LookRotation(transform().forward());
    const engine::Quaternion wanted = engine::Quaternion::LookRotation(direction);
    body.MoveRotation(engine::Quaternion::RotateTowards(facing, wanted, maxDegrees));
}

// States.

void Player::MovementOnEnter() {
    // After a fight the chase routine is still running and the speed is left over from a ramp that
    // was cut off, so both are cleared before walking starts again. The user has to press the
    // stick anew to gain speed.
    if (CameFromAFight()) {
        PlayIdleAnimation();
        LeaveFight();
        m_movementSpeed = 0.0f;
        m_movementRotation = 0.0f;
    }
    // Entering again (after a reset, say) must not leave two movement routines driving the body.
    if (m_movementRoutine) StopRoutine(m_movementRoutine);
    m_movementRoutine = StartRoutine(MovementRoutine());
}

void Player::AttackOnEnter() {
    PrisonerParent::AttackOnEnter();
    // The base call has just stopped all routines, including the ramp and the movement routine.
    // Their handles are emptied so that later code does not try to stop them again.
    m_speedRamp = {};
    m_movementRoutine = {};
    Rig().ChangeToVCZoom();
}

void Player::AttackOnUpdate() {
    PrisonerParent::AttackOnUpdate();
    // The base update has already looked for a replacement, so an empty target means that no
    // living guard is left on the list.
    if (m_guardTarget) return;
    // A fight on the way to the end point (a guard saw the winner) does not undo the finish: the
    // finish line is already switched off and could not be crossed again.
    Machine().SetState(m_finishLineCrossed ? States::WIN_RUN : States::MOVEMENT);
}

void Player::DeadOnEnter() {
    // Ends whatever was driving the body, be it walking, a chase or the win run, before StopMotion
    // brings it to rest; a routine left running would move it again on the next physics step.
    StopAllRoutines();
    m_speedRamp = {};
    m_movementRoutine = {};
    Rig().ChangeToVCZoom();
    GameScreenManager::PushScreen(GameScreenManager::ScreenID::GAME_OVER, false);
    StopMotion();
}

void Player::WinRunOnEnter() {
    if (CameFromAFight()) LeaveFight();
    // The run to the end point is automatic: a joystick offset left from before the line (pointing
    // back, say) must not keep moving the player against it.
    if (m_movementRoutine) StopRoutine(m_movementRoutine);
    m_movementRoutine = {};
    // No handle is kept for this routine, so it ends only through StopAllRoutines, as on entering
    // WIN, DEAD or ATTACK. A speed ramp still running does not affect its pace, because
    // WinMovement uses m_maxMovementSpeed.
    StartRoutine(WinRunRoutine());
}

engine::Routine Player::WinRunRoutine() {
    while (true) {
        WinMovement();
        co_await engine::WaitForFixedUpdate{};
    }
}

void Player::WinMovement() {
    const engine::Vector3 towardsEnd = TowardsEndPoint();
    transform().LookAt(transform().position() + towardsEnd);
    // The direction has no height, so this also sets the vertical velocity to zero on each physics
    // step.
    MainBody().SetVelocity(towardsEnd * m_maxMovementSpeed);
}

void Player::WinRunOnUpdate() {
    const engine::Vector3 towardsEnd = TowardsEndPoint();
    // The threshold is compared with the z part of a unit vector, not with a distance. An end
    // point 3 ahead and 4 to the side gives 0.6 and the run goes on; 0.3 ahead and 4 to the side
    // gives about 0.07 and wins. A point already passed gives a negative value and wins too.
    if (towardsEnd.z <= WIN_AHEAD_THRESHOLD) Machine().SetState(States::WIN);
    transform().LookAt(transform().position() + towardsEnd);
}

engine::Vector3 Player::TowardsEndPoint() const {
    // Along the floor: a player a little above the end point's height (lifted onto a fallen body,
    // say) would otherwise lean towards it and be sent down into its support near the end point,
    // pinned there, and never arrive.
    const engine::Vector3 endPoint = EndPoint();
    const engine::Vector3 position = transform().position();
    return engine::Vector3{endPoint.x - position.x, 0.0f, endPoint.z - position.z}.normalized();
}

void Player::WinOnEnter() {
    StopAllRoutines();
    m_speedRamp = {};
    m_movementRoutine = {};
    StopMotion();
    // Back from a fight after the level was already won, the screen is up already.
    if (m_levelCompleteShown) return;
    m_levelCompleteShown = true;
    GameScreenManager::PushScreen(GameScreenManager::ScreenID::LEVEL_COMPLETE, false);
}

bool Player::CameFromAFight() { return Machine().GetLastState() == static_cast<int>(States::ATTACK); }

void Player::LeaveFight() {
    // This stops every routine of the player, so callers must call it before they start the
    // routine of the new state.
    StopAllRoutines();
    m_speedRamp = {};
    Rig().ChangeToVCPlayer();
    StopMotion();
}

void Player::StopMotion() {
    engine::Rigidbody& body = MainBody();
    body.SetAngularVelocity(engine::Vector3::zero());
    body.SetVelocity(engine::Vector3::zero());
}

engine::Vector3 Player::EndPoint() const { return Manager().EndPoint(); }

::CameraManager& Player::Rig() const { return Service(Manager().CameraManager(), "camera rig"); }

// Notifications and damage.

void Player::HandleStartGameEvent() { Machine().SetState(States::MOVEMENT); }

void Player::HandlePrisionerAttack(Character* guard) {
    // The guard is recorded before the state changes, so the chase that ATTACK starts can already
    // find its target.
    PrisonerParent::HandlePrisionerAttack(guard);
    Machine().SetState(States::ATTACK);
}

void Player::Hitted(float damage) {
    Character::Hitted(damage);
    if (IsDead()) Machine().SetState(States::DEAD);
}

void Player::Reset() {
    PrisonerParent::Reset();
    m_speedRamp = {};
    // With both flags cleared, a fight leads back to MOVEMENT again and the level-complete screen
    // can be pushed once more.
    m_finishLineCrossed = false;
    m_levelCompleteShown = false;
    Machine().SetState(States::WAITING_START_GAME);
}

// Contacts.

void Player::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject;
    if (!other || !other->CompareTag(DOOR_TAG)) return;
    Inventory* inventory = m_inventory.Get();
    if (!inventory || !inventory->HasObject(Inventory::ObjectType::Key)) return;
    Door* door = other->GetComponent<Door>();
    if (!door) throw std::logic_error("object '" + other->name() + "' is tagged Door but has no Door");
    // Checked before the key is used, so bumping into an open door costs nothing. A missing
    // inventory counts as having no key.
    if (door->IsOpened()) return;
    inventory->UseObject(Inventory::ObjectType::Key);
    door->OpenDoor();
}

void Player::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(FINISHLINE_TAG)) return;
    // Checked before the line is switched off, so touching it in another state, such as during a
    // fight, leaves it working for a later crossing.
    if (!IsState(States::MOVEMENT)) return;
    other.SetEnabled(false);
    m_finishLineCrossed = true;
    Machine().SetState(States::WIN_RUN);
}
