#include "framework/gameplay/flocking/PairRepulsion.h"

#include <cstdint>
#include <cstring>

namespace PXGameplay {

namespace {

// Four lanes in the compiler's portable vector type: SSE on desktops, plain scalar code where the
// target has none.
using Lanes = float __attribute__((vector_size(16)));
using Mask = std::int32_t __attribute__((vector_size(16)));

Lanes Load(const float* at) {
    Lanes v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

Lanes Splat(float f) { return Lanes{f, f, f, f}; }

// Closer than this a direction cannot be told, as with a normalised vector.
constexpr float kSameSpot = 0.00001f;

}  // namespace

engine::Vector2 SummedRepulsion(const float* xs, const float* zs, std::size_t count, engine::Vector2 from,
                                float range) {
    const float reachSquared = (10.0f * range) * (10.0f * range);
    const float sameSpotSquared = kSameSpot * kSameSpot;
    // (offset / distance) x (range / distance) is offset x range / distance², which needs neither
    // the square root nor a second division.
    const Lanes fromX = Splat(from.x), fromZ = Splat(from.y);
    const Lanes reach = Splat(reachSquared), sameSpot = Splat(sameSpotSquared), strength = Splat(range);
    Lanes pushX = Splat(0.0f), pushZ = Splat(0.0f);
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const Lanes dx = Load(xs + i) - fromX;
        const Lanes dz = Load(zs + i) - fromZ;
        const Lanes squared = dx * dx + dz * dz;
        const Mask near = (squared < reach) & (squared > sameSpot);
        // Lanes out of reach or on the same spot divide too, and are then zeroed.
        const Lanes scale = (Lanes)((Mask)(strength / squared) & near);
        pushX -= dx * scale;
        pushZ -= dz * scale;
    }
    float x = pushX[0] + pushX[1] + pushX[2] + pushX[3];
    float z = pushZ[0] + pushZ[1] + pushZ[2] + pushZ[3];
    for (; i < count; ++i) {
        const float dx = xs[i] - from.x;
        const float dz = zs[i] - from.y;
        const float squared = dx * dx + dz * dz;
        if (!(squared < reachSquared) || !(squared > sameSpotSquared)) continue;
        const float scale = range / squared;
        x -= dx * scale;
        z -= dz * scale;
    }
    return {x, z};
}

}  // namespace PXGameplay
