#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "framework/gameplay/input/IJoyControllable.h"
#include "game/characters/PrisonerParent.h"

class CameraManager;
class Inventory;

// The escaping prisoner the user steers with the joystick: moves and turns every physics step,
// ramps its speed every frame, fights reported guards, runs to the end point after the finish
// line, and pushes the level-complete or game-over screen.
class Player : public PrisonerParent, public PXGameplay::IJoyControllable {
public:
    enum class States : std::int32_t { WAITING_START_GAME = 0, IDLE, MOVEMENT, DEAD, ATTACK, WIN_RUN, WIN, COUNT };

    static constexpr const char* DOOR_TAG = "Door";
    static constexpr const char* FINISHLINE_TAG = "FinishLine";
    // Above this speed along the joystick direction the player runs.
    static constexpr float RUN_ANIMATION_THRESHOLD = 0.8f;
    // The win run ends once the end point is no further ahead along +z than this.
    static constexpr float WIN_AHEAD_THRESHOLD = 0.1f;

    void Awake() override;
    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

    std::vector<engine::Ref<Character>>& Prisoners() { return m_prisoners; }

    void ControlChanged(engine::Vector2 offset) override;
    void ControlStop() override;
    void ControlStart() override;

    void ActivateAcceleration();
    void ActivateDeceleration();
    engine::Routine SetMovementSpeed(float speed, float time);

    void Movement();
    void Rotation();
    void WinMovement();

    void HandleStartGameEvent() override;
    void HandlePrisionerAttack(Character* guard) override;
    void Hitted(float damage) override;
    void Reset() override;
    void AttackOnEnter() override;
    void AttackOnUpdate() override;

    bool IsState(States state) const { return m_stateMachine && m_stateMachine->IsState(state); }
    float movementSpeed() const { return m_movementSpeed; }
    engine::Vector2 inputOffset() const { return m_inputOffset; }
    bool isPressing() const { return m_isPressing; }

    void Reflect(engine::Fields& f) override;

private:
    void MovementOnEnter();
    void DeadOnEnter();
    void WinRunOnEnter();
    void WinRunOnUpdate();
    void WinOnEnter();
    void StartSpeedRamp(float speed, float time);
    void StopMotion();
    bool CameFromAFight();
    // The attack routine stops, the camera returns to the player and the body comes to rest.
    void LeaveFight();
    engine::Vector3 EndPoint() const;
    engine::Vector3 TowardsEndPoint() const;
    ::CameraManager& Rig() const;
    engine::Routine MovementRoutine();
    engine::Routine WinRunRoutine();

    // Configuration.
    float m_accelerationTime = 0.0f;
    float m_decelerationTime = 0.0f;

    // Run time.
    engine::RoutineHandle m_speedRamp;
    engine::RoutineHandle m_movementRoutine;
    engine::Vector2 m_inputOffset{0.0f, 0.0f};
    bool m_isPressing = false;
    bool m_finishLineCrossed = false;
    bool m_levelCompleteShown = false;
    engine::Ref<Inventory> m_inventory;
    std::vector<engine::Ref<Character>> m_prisoners;
};
