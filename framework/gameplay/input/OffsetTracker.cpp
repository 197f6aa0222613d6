/*
 * Keeps a press point and turns later pointer positions into scaled offsets from it. Press has to
 * come before Track, which reads that point and may move it; Release clears the moving flag, so
 * the next press must leave the dead zone again.
 */
#include "framework/gameplay/input/OffsetTracker.h"

namespace PXGameplay {

void OffsetTracker::Press(const engine::Vector3& pointer) {
    m_mouseDown = true;
    m_initialMousePress = pointer;
}

void OffsetTracker::Release() {
    m_mouseDown = false;
    m_moving = false;
}

std::optional<OffsetTracker::Step> OffsetTracker::Track(const engine::Vector3& pointer, float screenWidth,
                                                        std::optional<float> followDistance) {
    const engine::Vector2 pixels(pointer.x - m_initialMousePress.x, pointer.y - m_initialMousePress.y);
    engine::Vector2 offset = pixels / screenWidth;
    const float length = offset.magnitude();
    if (length > m_deadZone) {
        m_moving = true;
    } else if (!m_moving) {
        return std::nullopt;
    }

    Step step;
    if (followDistance && length > *followDistance) {
        const engine::Vector2 direction = offset / length;
        offset = direction * *followDistance;
        const float trail = *followDistance * screenWidth;
        // At width 1000 and follow distance 0.3, a finger 500 pixels to the right pulls the centre
        // 200 pixels along, leaving 300 between them.
        m_initialMousePress =
            engine::Vector3(pointer.x - direction.x * trail, pointer.y - direction.y * trail, m_initialMousePress.z);
        step.centreDragged = true;
    }
    step.offset = offset * m_factor;
    return step;
}

}  // namespace PXGameplay
