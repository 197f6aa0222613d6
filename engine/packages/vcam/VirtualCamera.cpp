/*
 * Places a virtual camera's object from its follow and look-at targets, and stamps each activation
 * with a growing number that CameraBrain uses to settle equal priorities.
 */
#include "engine/packages/vcam/VirtualCamera.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Fields.h"
#include "engine/scene/Transform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(VirtualCamera, "VirtualCamera");

namespace {

std::uint64_t NextActivation() {
    // Counting starts at 1, so an activation order of 0 means the camera has never been enabled.
    static std::uint64_t counter = 0;
    return ++counter;
}

}  // namespace

void VirtualCamera::OnEnable() { m_activationOrder = NextActivation(); }

void VirtualCamera::UpdatePose() {
    // Following comes first because the direction to the look-at target is measured from the new
    // position.
    if (const Transform* target = m_follow.Get()) transform().SetPosition(target->position() + m_followOffset);
    if (const Transform* target = m_lookAt.Get()) {
        const Vector3 towards = target->position() - transform().position();
        // Standing on the target leaves no direction to face; keep the current one.
        if (towards.sqrMagnitude() > 1e-8f) transform().LookAt(target->position());
    }
}

void VirtualCamera::Reflect(Fields& f) {
    Behaviour::Reflect(f);
    f("m_priority", m_priority);
    f("m_follow", m_follow);
    f("m_followOffset", m_followOffset);
    f("m_lookAt", m_lookAt);
    f("m_fieldOfView", m_fieldOfView);
}

}  // namespace engine
