#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Vector3.h"
#include "engine/scene/Ref.h"

namespace engine {
class Fields;
class VirtualCamera;
}  // namespace engine

// One virtual camera of the rig with the priority it takes when it should be shown and the one it
// takes when the other camera should.
class VCamera {
public:
    void ChangeToMaxPriority() const;
    void ChangeToMinPriority() const;

    engine::VirtualCamera* Camera() const { return m_camera.Get(); }
    // Where the virtual camera's follow target is; nothing without a camera or a target.
    std::optional<engine::Vector3> FollowPos() const;

    void Reflect(engine::Fields& f);

    engine::Ref<engine::VirtualCamera> m_camera;
    std::int32_t m_maxPriority = 10;
    std::int32_t m_minPriority = 0;

private:
    void SetPriority(std::int32_t priority) const;
};
