/*
 * Hands its own object to the camera rig as one of the two limits between which the rig follows
 * its target.
 */
#include "game/camera/RegisterCameraPoint.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "game/camera/CameraManager.h"

ENGINE_REGISTER_COMPONENT(RegisterCameraPoint, "RegisterCameraPoint");

void RegisterCameraPoint::Reflect(engine::Fields& f) {
    Behaviour::Reflect(f);
    f("m_cameraPoint", m_cameraPoint);
}

void RegisterCameraPoint::Start() { SetObject(); }

void RegisterCameraPoint::SetObject() {
    // The rig lives once, on the game manager's object.
    CameraManager* rig = engine::FindObjectOfType<CameraManager>();
    if (rig == nullptr) return;
    // Setting a limit replaces the rig's earlier one, so of several objects of one kind the last
    // to register counts.
    if (m_cameraPoint == CameraPointType::Backward) {
        rig->SetBackwardPoint(&gameObject());
    } else {
        rig->SetForwardPoint(&gameObject());
    }
}
