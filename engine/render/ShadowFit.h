#pragma once

#include <optional>

#include "engine/core/Matrix4x4.h"
#include "engine/core/Vector3.h"

namespace engine {

// A world-space axis-aligned box by its corners.
struct WorldBox {
    Vector3 min;
    Vector3 max;
};

// The sun's orthographic view for one frame's shadow map.
struct ShadowView {
    Matrix4x4 viewProjection;  // world to the light's clip space (-1..1 on every axis)
    float texelMetres = 0.0f;  // the world width one shadow-map texel covers
};

// Fits the sun's view to what the camera sees of the scene: the camera's view volume clipped to
// `scene` (the box around every shadow caster) and seen along `sunDirection`. Sideways it covers
// only that visible part, so the map's texels are spent where the player looks; in depth it
// spans the whole scene towards the sun, so casters outside the view still shade it. Position and
// size move in whole texels and coarse steps, so shadow edges do not crawl as the camera moves.
// Nullopt when the camera sees none of the scene.
std::optional<ShadowView> FitShadowView(const Matrix4x4& cameraViewProjection, const WorldBox& scene,
                                        const Vector3& sunDirection, int mapSize);

}  // namespace engine
