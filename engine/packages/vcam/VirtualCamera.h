#pragma once

#include <cstdint>

#include "engine/core/Vector3.h"
#include "engine/scene/ComponentBase.h"
#include "engine/scene/Ref.h"

namespace engine {

class Transform;

// A camera placement that a CameraBrain can show. Among the live ones (active and enabled) the
// brain shows the one with the highest priority; between equal priorities, the one activated
// last.
//
// With a follow target the virtual camera's object sits at the target's position plus the follow
// offset (a world-space offset); without one it stays wherever it is put. With a look-at target it
// turns to face the target; without one it keeps its own rotation.
class VirtualCamera : public Behaviour {
public:
    int priority() const { return m_priority; }
    void SetPriority(int priority) { m_priority = priority; }

    Transform* follow() const { return m_follow.Get(); }
    void SetFollow(Transform* target) { m_follow.Reset(target); }
    const Vector3& followOffset() const { return m_followOffset; }
    void SetFollowOffset(const Vector3& offset) { m_followOffset = offset; }

    Transform* lookAt() const { return m_lookAt.Get(); }
    void SetLookAt(Transform* target) { m_lookAt.Reset(target); }

    // Vertical field of view in degrees that the real camera takes while this one is shown.
    float fieldOfView() const { return m_fieldOfView; }
    void SetFieldOfView(float degrees) { m_fieldOfView = degrees; }

    // Grows with every activation across all virtual cameras: the larger, the more recent.
    std::uint64_t activationOrder() const { return m_activationOrder; }

    // Moves the object to its follow target and turns it to its look-at target, as far as it has
    // them. The brain calls this for the camera it shows, once per frame.
    void UpdatePose();

    void OnEnable() override;
    void Reflect(Fields& f) override;

private:
    int m_priority = 10;
    Ref<Transform> m_follow;
    Vector3 m_followOffset{0.0f, 0.0f, 0.0f};
    Ref<Transform> m_lookAt;
    float m_fieldOfView = 60.0f;

    std::uint64_t m_activationOrder = 0;
};

}  // namespace engine
