#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/scene/ComponentBase.h"
#include "engine/scene/Ref.h"

namespace engine {

class VirtualCamera;

// Sits on the real camera's object and gives it the pose (and, with a Camera there, the field of
// view) of the live VirtualCamera with the highest priority. When that choice changes, the camera
// moves from where it is to the new virtual camera over `m_defaultBlend` seconds of game time,
// easing in and out; a change during a blend starts a new blend from the pose reached so far. The
// first virtual camera this brain shows, or any change with a blend time of 0, is a cut. With no
// live virtual camera the camera stays where it is.
//
// Brains work after every LateUpdate of the frame (the frame's camera stage), so they always see
// where camera rigs put their virtual cameras this frame.
class CameraBrain : public Behaviour {
public:
    float defaultBlend() const { return m_defaultBlend; }
    void SetDefaultBlend(float seconds) { m_defaultBlend = seconds; }

    bool IsBlending() const { return m_blending; }
    // The virtual camera shown (or blended to); null when no virtual camera is live.
    VirtualCamera* ActiveVirtualCamera() const { return m_active.Get(); }

    // One brain step of `deltaTime` seconds; the camera stage runs it with the frame's game time.
    void UpdateCamera(float deltaTime);

    // Shakes the camera across its view by up to `amplitude` metres, fading out over `duration`
    // seconds of game time; a weaker shake never cuts a stronger one short.
    void Shake(float amplitude, float duration);
    bool IsShaking() const { return m_shakeElapsed < m_shakeDuration; }

    void Reflect(Fields& f) override;

private:
    void StartBlend();
    void ApplyPose(VirtualCamera& shown, float deltaTime);
    Vector3 ShakeOffset(const Quaternion& rotation, float deltaTime);

    float m_defaultBlend = 2.0f;

    Ref<VirtualCamera> m_active;
    bool m_hasShown = false;  // a virtual camera has been shown at least once: changes now blend
    bool m_blending = false;
    float m_blendElapsed = 0.0f;
    float m_blendDuration = 0.0f;
    Vector3 m_fromPosition;
    Quaternion m_fromRotation;
    float m_fromFieldOfView = 60.0f;
    float m_shakeAmplitude = 0.0f;
    float m_shakeDuration = 0.0f;
    float m_shakeElapsed = 0.0f;
};

}  // namespace engine
