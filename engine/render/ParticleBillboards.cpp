/*
 * Adds a camera-facing hexagon to the draw list for each particle with a size above zero. The unit
 * corners are computed once and reused; each particle scales them by half its size and spreads
 * them along the camera's axes, and the six vertices go out as one fan.
 */
#include "engine/render/ParticleBillboards.h"

#include <array>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

namespace {

constexpr int kCorners = 6;

// Corners of a hexagon of radius 1, as (across, up) pairs.
const std::array<std::pair<float, float>, kCorners>& Corners() {
    static const auto corners = [] {
        std::array<std::pair<float, float>, kCorners> out{};
        for (int i = 0; i < kCorners; ++i) {
            // Steps of 60 degrees: corner 0 is (1, 0), corner 1 about (0.5, 0.866).
            const float a = 2.0f * Mathf::PI * static_cast<float>(i) / kCorners;
            out[static_cast<std::size_t>(i)] = {std::cos(a), std::sin(a)};
        }
        return out;
    }();
    return corners;
}

}  // namespace

void AppendParticleBillboards(const ParticleSystem& system, const Vector3& cameraRight, const Vector3& cameraUp,
                              const Color& tint, UiGeometry& out) {
    const UiTexture untextured;
    std::array<ColorVertex, kCorners> hexagon{};
    for (const ParticleSystem::Particle& particle : system.particles()) {
        const float radius = system.SizeOf(particle) * 0.5f;
        // A particle that has shrunk to nothing would only add triangles without area.
        if (radius <= 0.0f) continue;
        const Color colour = system.ColorOf(particle) * tint;
        for (int i = 0; i < kCorners; ++i) {
            const auto [across, up] = Corners()[static_cast<std::size_t>(i)];
            // For size 2 the radius is 1, so corner 0 lies one unit to the camera's right. The
            // second pair maps -1..1 to 0..1, which gives that corner (1, 0.5).
            hexagon[static_cast<std::size_t>(i)] = {particle.position + (cameraRight * across + cameraUp * up) * radius,
                                                    {across * 0.5f + 0.5f, up * 0.5f + 0.5f},
                                                    colour};
        }
        out.AddFan(hexagon.data(), hexagon.size(), untextured);
    }
}

}  // namespace engine
