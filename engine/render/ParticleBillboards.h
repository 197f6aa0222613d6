#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/render/DrawList.h"

namespace engine {

class ParticleSystem;

// Turns a particle system's particles into flat hexagons facing the camera (spanned by the
// camera's right and up directions in world space), each as wide as its size and coloured by
// its age, times `tint`.
void AppendParticleBillboards(const ParticleSystem& system, const Vector3& cameraRight, const Vector3& cameraUp,
                              const Color& tint, UiGeometry& out);

}  // namespace engine
