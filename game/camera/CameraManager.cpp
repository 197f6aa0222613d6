/*
 * Shows either a follow camera or a zoom camera by swapping their priorities, and slides the
 * follow camera along z with its target. LateUpdate moves the camera first and then tests the
 * limit points, so the test decides whether the next frame moves it. Starting, resetting and the
 * start-game event share one restart, which puts the follow camera back at its offset from the
 * target.
 */
#include "game/camera/CameraManager.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Fields.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/packages/vcam/VirtualCamera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/events/GameplayEvents.h"

ENGINE_REGISTER_COMPONENT(CameraManager, "CameraManager");

namespace {
// Subscribing and unsubscribing both build their delegate here, so the two name the same object
// and method.
GameplayEvents::BasicDelegate ResetHandler(CameraManager* rig) {
    return GameplayEvents::BasicDelegate::Bind(rig, &CameraManager::HandleResetEvent);
}
}  // namespace

void CameraManager::Reflect(engine::Fields& f) {
    Behaviour::Reflect(f);
    f("m_vcPlayer", m_vcPlayer);
    f("m_vcZoom", m_vcZoom);
    f("m_cameraOffset", m_cameraOffset);
    f("m_offsetPoint", m_offsetPoint);
}

void CameraManager::OnEnable() { GameplayEvents::StartGameEvent.Subscribe(ResetHandler(this)); }

void CameraManager::OnDisable() { GameplayEvents::StartGameEvent.Unsubscribe(ResetHandler(this)); }

void CameraManager::Start() { Restart(); }

void CameraManager::Reset() { Restart(); }

void CameraManager::HandleResetEvent() { Restart(); }

void CameraManager::Restart() {
    m_smoothTime = 0.0f;
    // Left set, this flag would hold the follow camera still until a later limit check cleared it.
    m_reachedPoint = false;
    ChangeToVCPlayer();
    SetInitialPosition();
}

void CameraManager::ChangeToVCPlayer() {
    m_vcPlayer.ChangeToMaxPriority();
    m_vcZoom.ChangeToMinPriority();
}

void CameraManager::ChangeToVCZoom() {
    // A follow target is filled in only when the zoom camera has none; one set earlier stays.
    if (engine::VirtualCamera* zoom = m_vcZoom.Camera(); zoom != nullptr && zoom->follow() == nullptr) {
        zoom->SetFollow(RegisteredPlayer());
    }
    m_vcZoom.ChangeToMaxPriority();
    m_vcPlayer.ChangeToMinPriority();
}

engine::Transform* CameraManager::RegisteredPlayer() const {
    if (m_playerLocator) {
        if (engine::Transform* player = m_playerLocator()) return player;
    }
    engine::GameObject* target = m_target.Get();
    return target ? &target->transform() : nullptr;
}

void CameraManager::SetInitialPosition() {
    engine::GameObject* target = m_target.Get();
    engine::VirtualCamera* follow = m_vcPlayer.Camera();
    if (target == nullptr || follow == nullptr) return;
    follow->transform().SetPosition(target->transform().position() + m_cameraOffset);
}

void CameraManager::LateUpdate() {
    if (!m_target) return;
    CameraMovement();
    CheckCameraPointDistance();
}

void CameraManager::CameraMovement() {
    engine::VirtualCamera* follow = m_vcPlayer.Camera();
    if (m_reachedPoint || follow == nullptr) return;
    engine::Transform& camera = follow->transform();
    engine::Vector3 position = camera.position();
    const float goalZ = m_target->transform().position().z + m_cameraOffset.z;
    position.z = engine::Mathf::SmoothDamp(position.z, goalZ, m_velocity, m_smoothTime, engine::Mathf::Infinity,
                                           engine::Time::deltaTime());
    camera.SetPosition(position);
}

void CameraManager::CheckCameraPointDistance() {
    const engine::GameObject* forward = m_forwardPoint.Get();
    const engine::GameObject* backward = m_backwardPoint.Get();
    // With either limit missing the flag keeps its last value.
    if (forward == nullptr || backward == nullptr) return;
    const float target = m_target->transform().position().z;
    const float forwardZ = forward->transform().position().z;
    const float backwardZ = backward->transform().position().z;
    // With an offset of 5 and limits at z 100 and 0, a target at 96 has 4 left ahead and stops the
    // camera, one at 4 gives -4 > -5 and stops it too, and one at 50 lets it move.
    m_reachedPoint = (forwardZ - target < m_offsetPoint) || (backwardZ - target > -m_offsetPoint);
}
