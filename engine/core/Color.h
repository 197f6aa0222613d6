/*
 * Defines the engine's colour value: four floats with constants, blending, arithmetic and hex
 * parsing. Most of it is constexpr and inline; parsing and stream output are only declared.
 * Arithmetic treats alpha like the other components and clamps nothing, so results may leave [0,
 * 1].
 */
#pragma once

#include <iosfwd>
#include <optional>
#include <string_view>

#include "engine/core/Mathf.h"

namespace engine {

// Linear RGBA colour, components nominally in [0, 1]; alpha defaults to opaque.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 1, 0, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    // A t outside [0, 1] extrapolates: from black to white, t = 1.5 gives 1.5 in red, green and
    // blue. Use Lerp to stay between the two ends.
    static constexpr Color LerpUnclamped(const Color& from, const Color& to, float t) {
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    }
    static constexpr Color Lerp(const Color& from, const Color& to, float t) {
        return LerpUnclamped(from, to, Mathf::Clamp01(t));
    }

    // "#RRGGBB" or "#RRGGBBAA", hex digits in either case. Anything else is std::nullopt.
    static std::optional<Color> TryFromHex(std::string_view text);
    // As TryFromHex, but malformed text throws std::invalid_argument naming it.
    static Color FromHex(std::string_view text);

    // Alpha is added too, so the sum of two opaque colours has alpha 2.
    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    // Component-wise product (tinting).
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Scales alpha as well; halving an opaque colour also makes it half transparent.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    // Exact float comparison: colours that differ by a rounding step are unequal, and a NaN
    // component makes a colour unequal to itself.
    constexpr bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const Color& o) const { return !(*this == o); }
};

constexpr Color operator*(float s, const Color& c) { return c * s; }

std::ostream& operator<<(std::ostream& out, const Color& c);

}  // namespace engine
