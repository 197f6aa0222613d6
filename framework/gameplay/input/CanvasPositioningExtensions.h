#pragma once

#include "engine/core/Vector3.h"

namespace engine {
class Camera;
class Canvas;
}  // namespace engine

// Positions on a canvas, relative to its centre in canvas units, for screen, viewport and world
// positions.
class CanvasPositioningExtensions {
public:
    CanvasPositioningExtensions() = delete;

    static engine::Vector3 ViewportToCanvasPosition(const engine::Canvas& canvas,
                                                    const engine::Vector3& viewportPosition);
    // Screen pixels, origin bottom-left.
    static engine::Vector3 ScreenToCanvasPosition(const engine::Canvas& canvas, const engine::Vector3& screenPosition);
    // Through the given camera, or the main camera when none is given; throws when there is neither.
    static engine::Vector3 WorldToCanvasPosition(const engine::Canvas& canvas, const engine::Vector3& worldPosition,
                                                 const engine::Camera* camera = nullptr);
    // The world point under a random viewport position of the main camera, with its z set to zPos.
    static engine::Vector3 GetRandomVisableWorldPoint(float zPos = 0.0f);
};
