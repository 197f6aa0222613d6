#pragma once

#include <functional>

#include "engine/core/Vector3.h"
#include "engine/scene/ComponentBase.h"
#include "engine/scene/Ref.h"
#include "game/camera/VCamera.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// The camera rig: a follow camera that keeps level with its target along world z (x and y stay
// where the last restart put them) until the target comes within m_offsetPoint of a limit point,
// and a zoom camera for fights and death. Only priorities decide which one is shown.
class CameraManager : public engine::Behaviour {
public:
    using PlayerLocator = std::function<engine::Transform*()>;

    void SetTarget(engine::GameObject* target) { m_target.Reset(target); }
    void SetForwardPoint(engine::GameObject* point) { m_forwardPoint.Reset(point); }
    void SetBackwardPoint(engine::GameObject* point) { m_backwardPoint.Reset(point); }
    // Where the zoom camera finds the registered player when it has no follow target yet. Without
    // a locator (or while it finds nobody) the rig's own target is used.
    void SetPlayerLocator(PlayerLocator locator) { m_playerLocator = std::move(locator); }

    void ChangeToVCPlayer();
    void ChangeToVCZoom();
    void SetInitialPosition();
    void Reset();
    void HandleResetEvent();

    bool reachedPoint() const { return m_reachedPoint; }
    const VCamera& vcPlayer() const { return m_vcPlayer; }
    const VCamera& vcZoom() const { return m_vcZoom; }

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void LateUpdate() override;
    void Reflect(engine::Fields& f) override;

    VCamera m_vcPlayer;
    VCamera m_vcZoom;
    engine::Vector3 m_cameraOffset{0, 0, 0};
    float m_offsetPoint = 0.0f;

private:
    void Restart();
    void CameraMovement();
    void CheckCameraPointDistance();
    engine::Transform* RegisteredPlayer() const;

    float m_smoothTime = 0.0f;
    float m_velocity = 0.0f;  // the z smoothing's state, kept across restarts
    engine::Ref<engine::GameObject> m_target;
    engine::Ref<engine::GameObject> m_forwardPoint;
    engine::Ref<engine::GameObject> m_backwardPoint;
    bool m_reachedPoint = false;
    PlayerLocator m_playerLocator;
};
