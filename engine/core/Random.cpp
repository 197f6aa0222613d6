#include "engine/core/Random.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace engine {

namespace {

Random::State StateFromSeed(std::uint32_t seed) {
    // Knuth's multiplicative spread; never all zero, since s1 is at least 1 when s0 is 0.
    constexpr std::uint32_t kMultiplier = 1812433253u;
    Random::State state;
    state.s0 = seed;
    state.s1 = state.s0 * kMultiplier + 1u;
    state.s2 = state.s1 * kMultiplier + 1u;
    state.s3 = state.s2 * kMultiplier + 1u;
    return state;
}

Random::State ClockSeededState() {
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count() ^
                       std::chrono::system_clock::now().time_since_epoch().count();
    const auto bits = static_cast<std::uint64_t>(ticks);
    return StateFromSeed(static_cast<std::uint32_t>(bits ^ (bits >> 32)));
}

// Function-local so that code running in other static initialisers already finds it seeded.
Random::State& GlobalState() {
    static Random::State state = ClockSeededState();
    return state;
}

// 23 random bits give exactly representable steps of 1 / (2^23 - 1), so 0 and 1 both occur.
constexpr std::uint32_t kValueMask = (1u << 23) - 1u;

}  // namespace

void Random::InitState(int seed) { GlobalState() = StateFromSeed(static_cast<std::uint32_t>(seed)); }

Random::State Random::GetState() { return GlobalState(); }

void Random::SetState(const State& state) {
    if (state == State{}) throw std::invalid_argument("Random state must not be all zero");
    GlobalState() = state;
}

std::uint32_t Random::NextBits() {
    State& s = GlobalState();
    std::uint32_t t = s.s0 ^ (s.s0 << 11);
    s.s0 = s.s1;
    s.s1 = s.s2;
    s.s2 = s.s3;
    s.s3 = s.s3 ^ (s.s3 >> 19) ^ t ^ (t >> 8);
    return s.s3;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    // Reject the few low draws that would make some results more likely than others.
    const std::uint32_t threshold = (0u - span) % span;
    std::uint32_t bits = NextBits();
    while (bits < threshold) bits = NextBits();
    return static_cast<int>(static_cast<std::int64_t>(min) + bits % span);
}

float Random::value() { return static_cast<float>(NextBits() & kValueMask) / static_cast<float>(kValueMask); }

float Random::Range(float min, float max) {
    const float t = value();
    // This blend hits both ends exactly and cannot overflow for far-apart bounds.
    const float blended = min * (1.0f - t) + max * t;
    return Mathf::Clamp(blended, Mathf::Min(min, max), Mathf::Max(min, max));
}

Vector3 Random::insideUnitSphere() {
    // Rejection from the cube keeps the draw uniform without trigonometry.
    while (true) {
        const Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector2 Random::insideUnitCircle() {
    while (true) {
        const Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::onUnitSphere() {
    while (true) {
        const Vector3 p = insideUnitSphere();
        // Points near the centre have an unreliable direction.
        const float sqrLength = p.sqrMagnitude();
        if (sqrLength > 0.0001f) return p / std::sqrt(sqrLength);
    }
}

Quaternion Random::rotation() {
    // A uniform point of the 4-ball, projected onto its surface, is a uniform rotation.
    while (true) {
        const Quaternion q(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        const float sqrLength = Quaternion::Dot(q, q);
        if (sqrLength <= 1.0f && sqrLength > 0.0001f) {
            const float length = std::sqrt(sqrLength);
            return {q.x / length, q.y / length, q.z / length, q.w / length};
        }
    }
}

}  // namespace engine
