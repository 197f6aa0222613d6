/*
 * Wraps one virtual camera so that its owner can raise or lower its priority and ask where its
 * follow target is. Without a camera, a priority change does nothing.
 */
#include "game/camera/VCamera.h"

#include "engine/assets/Fields.h"
#include "engine/packages/vcam/VirtualCamera.h"
#include "engine/scene/Transform.h"

void VCamera::Reflect(engine::Fields& f) {
    f("m_camera", m_camera);
    f("m_maxPriority", m_maxPriority);
    f("m_minPriority", m_minPriority);
}

void VCamera::ChangeToMaxPriority() const { SetPriority(m_maxPriority); }

void VCamera::ChangeToMinPriority() const { SetPriority(m_minPriority); }

// Can be const because the change lands on the referenced camera, not on this object.
void VCamera::SetPriority(std::int32_t priority) const {
    if (engine::VirtualCamera* camera = m_camera.Get()) camera->SetPriority(priority);
}

std::optional<engine::Vector3> VCamera::FollowPos() const {
    const engine::VirtualCamera* camera = m_camera.Get();
    if (camera == nullptr || camera->follow() == nullptr) return std::nullopt;
    return camera->follow()->position();
}
