#pragma once

#include "engine/assets/Fields.h"
#include "engine/scene/ComponentBase.h"

// Marks its level object as the camera rig's forward or backward limit.
class RegisterCameraPoint : public engine::Behaviour {
public:
    enum class CameraPointType { Forward = 0, Backward = 1 };

    CameraPointType CameraPoint() const { return m_cameraPoint; }
    void SetCameraPoint(CameraPointType type) { m_cameraPoint = type; }

    // Registers this object with the scene's camera rig; nothing when there is no rig.
    void SetObject();

    void Start() override;
    void Reflect(engine::Fields& f) override;

private:
    CameraPointType m_cameraPoint = CameraPointType::Forward;
};

ENGINE_ENUM_NAMES(RegisterCameraPoint::CameraPointType, {"Forward", RegisterCameraPoint::CameraPointType::Forward},
                  {"Backward", RegisterCameraPoint::CameraPointType::Backward});
