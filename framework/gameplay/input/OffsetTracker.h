#pragma once

#include <optional>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace PXGameplay {

// The finger-offset logic the joystick and the offset control share. Offsets are measured from the
// press point in screen widths on both axes, so a move of the same pixels reads the same either way.
class OffsetTracker {
public:
    struct Step {
        engine::Vector2 offset;      // already multiplied by the factor
        bool centreDragged = false;  // the centre moved to stay within the follow distance
    };

    void Press(const engine::Vector3& pointer);
    void Release();

    // One frame while pressed. Nothing while the finger has not yet left the dead zone (the bound
    // is strict); afterwards every offset, down to zero. With a follow distance the offset is held
    // to that length and the centre trails the finger.
    std::optional<Step> Track(const engine::Vector3& pointer, float screenWidth, std::optional<float> followDistance);

    float m_deadZone = 0.05f;
    float m_factor = 1.0f;
    bool m_mouseDown = false;
    engine::Vector3 m_initialMousePress{0, 0, 0};
    bool m_moving = false;
};

}  // namespace PXGameplay
