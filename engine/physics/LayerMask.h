#pragma once

namespace engine::LayerMask {

// Objects on this layer are never hit by ray casts, whatever mask the caller passes.
inline constexpr int IgnoreRaycastLayer = 2;
inline constexpr int AllLayers = ~0;
// Every layer but "Ignore Raycast" (the value -5).
inline constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);

constexpr int Of(int layer) { return 1 << layer; }
constexpr bool Contains(int mask, int layer) { return (mask & (1 << layer)) != 0; }

}  // namespace engine::LayerMask
