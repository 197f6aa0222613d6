/*
 * Gives pressed pointers their finger indices and turns window positions into drawable pixels. An
 * index stays with its pointer from Press until Release.
 */
#include "engine/platform/PointerSlots.h"

namespace engine::platform {

std::optional<int> PointerSlots::Press(const PointerKey& key) {
    // A repeated press returns the index already held instead of taking a second one.
    if (auto held = Find(key)) return held;
    for (std::size_t i = 0; i < m_owners.size(); ++i) {
        if (!m_owners[i]) {
            m_owners[i] = key;
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

std::optional<int> PointerSlots::Find(const PointerKey& key) const {
    for (std::size_t i = 0; i < m_owners.size(); ++i)
        if (m_owners[i] == key) return static_cast<int>(i);
    return std::nullopt;
}

std::optional<int> PointerSlots::Release(const PointerKey& key) {
    const auto finger = Find(key);
    if (finger) m_owners[static_cast<std::size_t>(*finger)].reset();
    return finger;
}

Vector2 PointerSpace::FromWindow(float x, float y) const {
    // A window size of zero counts as 1, which avoids dividing by zero.
    const float sx = static_cast<float>(drawableWidth) / static_cast<float>(windowWidth > 0 ? windowWidth : 1);
    const float sy = static_cast<float>(drawableHeight) / static_cast<float>(windowHeight > 0 ? windowHeight : 1);
    // With an 800x600 window and a 1600x1200 drawable, (100, 50) becomes (200, 1100).
    return {x * sx, static_cast<float>(drawableHeight) - y * sy};
}

Vector2 PointerSpace::FromNormalized(float x, float y) const {
    return {x * static_cast<float>(drawableWidth), (1.0f - y) * static_cast<float>(drawableHeight)};
}

}  // namespace engine::platform
