#pragma once

#include <cstdint>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

// The process-wide pseudo-random generator (xorshift128). A seed gives the same sequence on
// every run and platform: draws use integer arithmetic, and the vector draws only +, *, / and
// sqrt, which IEEE floats round identically everywhere. Seeded from the clock at start-up.
class Random {
public:
    // The whole generator state; save it and set it back to replay a sequence.
    struct State {
        std::uint32_t s0 = 0;
        std::uint32_t s1 = 0;
        std::uint32_t s2 = 0;
        std::uint32_t s3 = 0;
        bool operator==(const State&) const = default;
    };

    static void InitState(int seed);
    static State GetState();
    // An all-zero state would repeat 0 forever; it throws std::invalid_argument.
    static void SetState(const State& state);

    // Uniform in [min, max); min when max <= min.
    static int Range(int min, int max);
    // Uniform in [min, max], both ends reachable.
    static float Range(float min, float max);
    // Uniform in [0, 1], both ends reachable.
    static float value();

    static Vector3 insideUnitSphere();
    static Vector2 insideUnitCircle();
    static Vector3 onUnitSphere();
    // A uniformly distributed rotation.
    static Quaternion rotation();

private:
    static std::uint32_t NextBits();
};

}  // namespace engine
