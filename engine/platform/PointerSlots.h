#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "engine/core/Vector2.h"
#include "engine/input/Input.h"

namespace engine::platform {

// Identifies one pointer of the window system: the mouse, or a finger of a touch device.
struct PointerKey {
    std::int64_t device = 0;
    std::int64_t finger = 0;

    static PointerKey Mouse() { return {kMouseDevice, 0}; }
    bool operator==(const PointerKey&) const = default;

private:
    static constexpr std::int64_t kMouseDevice = INT64_MIN;
};

// Gives each pressed pointer an engine finger index: the lowest one not held by another pointer,
// so the mouse, or the first finger on a touch screen, is finger 0.
class PointerSlots {
public:
    // Nullopt when every finger index is held.
    std::optional<int> Press(const PointerKey& key);
    std::optional<int> Find(const PointerKey& key) const;
    // Frees the index the pointer held, and returns it.
    std::optional<int> Release(const PointerKey& key);
    bool held(int finger) const { return m_owners.at(static_cast<std::size_t>(finger)).has_value(); }

private:
    std::array<std::optional<PointerKey>, Input::kMaxPointers> m_owners;
};

// Window coordinates (points, origin top-left) to drawable pixels (origin bottom-left); the two
// differ on high-DPI screens.
struct PointerSpace {
    int windowWidth = 1;
    int windowHeight = 1;
    int drawableWidth = 1;
    int drawableHeight = 1;

    Vector2 FromWindow(float x, float y) const;
    // Touch devices report positions as fractions of the window, origin top-left.
    Vector2 FromNormalized(float x, float y) const;
};

}  // namespace engine::platform
