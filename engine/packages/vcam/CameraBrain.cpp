/*
 * Drives the real camera from the virtual cameras. The camera stage calls UpdateCamera on each
 * brain, which picks a virtual camera, starts a blend if the choice changed and then has ApplyPose
 * write the pose with blend and shake worked in. Blend and shake keep separate clocks, both
 * advanced inside ApplyPose, so neither moves on while no virtual camera is live.
 */
#include "engine/packages/vcam/CameraBrain.h"

#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Fields.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/packages/vcam/VirtualCamera.h"
#include "engine/render/Camera.h"
#include "engine/scene/PlayerLoop.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CameraBrain, "CameraBrain");

namespace {

// Highest priority wins; between equals, the most recently activated.
VirtualCamera* PickLiveCamera() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* candidate : FindObjectsOfType<VirtualCamera>()) {
        if (!best || candidate->priority() > best->priority() ||
            (candidate->priority() == best->priority() && candidate->activationOrder() > best->activationOrder()))
            best = candidate;
    }
    return best;
}

// Two unrelated frequencies across and up the view, so the shake does not read as a wobble.
constexpr float kShakeHertzAcross = 17.0f;
constexpr float kShakeHertzUp = 23.0f;

// Smoothstep: the slope is zero at 0 and 1, so a blend starts and stops gently. For t = 0.25 it
// gives 0.0625 * 2.5, about 0.156.
float EaseInOut(float t) {
    t = Mathf::Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

namespace {
// The comma expression installs the stage callback during static initialisation and leaves the
// variable merely holding true.
[[maybe_unused]] const bool s_cameraStage =
    (PlayerLoop::SetSystem(FrameStage::Cameras,
                           [] {
                               for (CameraBrain* brain : FindObjectsOfType<CameraBrain>())
                                   brain->UpdateCamera(Time::deltaTime());
                           }),
     true);
}  // namespace

void CameraBrain::UpdateCamera(float deltaTime) {
    VirtualCamera* chosen = PickLiveCamera();
    if (chosen != m_active.Get()) {
        m_active.Reset(chosen);
        // Clearing the flag first makes the change a cut unless StartBlend sets it again.
        // StartBlend has to run before ApplyPose, while the transform still holds the pose shown
        // last.
        m_blending = false;
        if (chosen && m_hasShown && m_defaultBlend > 0.0f) StartBlend();
    }
    if (chosen) {
        ApplyPose(*chosen, deltaTime);
        m_hasShown = true;
    }
}

void CameraBrain::StartBlend() {
    m_blending = true;
    m_blendElapsed = 0.0f;
    // Copied so that a later SetDefaultBlend does not disturb a running blend. The caller has
    // checked that it is above 0, which ApplyPose relies on when it divides by it.
    m_blendDuration = m_defaultBlend;
    m_fromPosition = transform().position();
    m_fromRotation = transform().rotation();
    const Camera* camera = GetComponent<Camera>();
    m_fromFieldOfView = camera ? camera->fieldOfView() : 60.0f;
}

void CameraBrain::ApplyPose(VirtualCamera& shown, float deltaTime) {
    shown.UpdatePose();
    Vector3 position = shown.transform().position();
    Quaternion rotation = shown.transform().rotation();
    float fieldOfView = shown.fieldOfView();
    if (m_blending) {
        m_blendElapsed += deltaTime;
        const float progress = m_blendElapsed / m_blendDuration;
        const float eased = EaseInOut(progress);
        // The start pose is fixed but the target pose is read afresh on each step, so the blend
        // lands on a virtual camera that is itself moving.
        position = Vector3::Lerp(m_fromPosition, position, eased);
        rotation = Quaternion::Slerp(m_fromRotation, rotation, eased);
        fieldOfView = Mathf::Lerp(m_fromFieldOfView, fieldOfView, eased);
        if (progress >= 1.0f) m_blending = false;
    }
    position += ShakeOffset(rotation, deltaTime);
    transform().SetPositionAndRotation(position, rotation);
    if (Camera* camera = GetComponent<Camera>()) camera->SetFieldOfView(fieldOfView);
}

void CameraBrain::Shake(float amplitude, float duration) {
    if (amplitude <= 0.0f || duration <= 0.0f) return;
    // Strength left in the running shake: amplitude 1 over 2 seconds has 0.75 left after 0.5
    // seconds, so a new shake of 0.5 is ignored and one of 0.8 takes over. IsShaking() also keeps
    // the division away from a zero duration.
    const float remaining = IsShaking() ? m_shakeAmplitude * (1.0f - m_shakeElapsed / m_shakeDuration) : 0.0f;
    if (amplitude < remaining) return;
    m_shakeAmplitude = amplitude;
    m_shakeDuration = duration;
    m_shakeElapsed = 0.0f;
}

Vector3 CameraBrain::ShakeOffset(const Quaternion& rotation, float deltaTime) {
    if (!IsShaking()) return Vector3::zero();
    m_shakeElapsed += deltaTime;
    // The step may carry the elapsed time past the duration; without the clamp the fade would turn
    // negative.
    const float fade = Mathf::Clamp01(1.0f - m_shakeElapsed / m_shakeDuration);
    const float turn = 2.0f * Mathf::PI * m_shakeElapsed;
    const Vector3 across = rotation * Vector3::right() * std::sin(turn * kShakeHertzAcross);
    const Vector3 up = rotation * Vector3::up() * std::sin(turn * kShakeHertzUp + 1.0f);
    return (across + up) * (m_shakeAmplitude * fade);
}

void CameraBrain::Reflect(Fields& f) {
    Behaviour::Reflect(f);
    f("m_defaultBlend", m_defaultBlend);
}

}  // namespace engine
