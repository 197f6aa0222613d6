/*
 * Gives 2D arithmetic by value: the arithmetic operators return new vectors, while the compound
 * assignments and Normalize change the object in place. Simple component formulas are constexpr
 * here; operations that need the clock or the shared algorithms are defined in the source file. A
 * bad index throws, and a length too short to have a direction normalises to zero.
 */
#pragma once

#include <cmath>
#include <iosfwd>
#include <stdexcept>
#include <string>

#include "engine/core/Mathf.h"

namespace engine {

// Declared only, because Vector3.h includes this header; the converting constructor needs the full
// type and is defined there.
struct Vector3;

// 2D vector of single-precision floats; also screen and viewport positions.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    // Drops z. Defined in Vector3.h.
    explicit constexpr Vector2(const Vector3& v);

    // Returns a reference, so v[1] = 3 writes y; the const overload returns a copy.
    float& operator[](int index) { return At(*this, index); }
    float operator[](int index) const { return At(*this, index); }

    constexpr Vector2 operator+(const Vector2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(const Vector2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(const Vector2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(const Vector2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr Vector2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }
    // Exact comparison with no tolerance, so results that differ by rounding are unequal, and a
    // vector holding NaN is unequal even to itself.
    constexpr bool operator==(const Vector2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vector2& o) const { return !(*this == o); }

    // Needs no square root, so compare it with a squared limit: (3, 4) gives 25, to be held
    // against 5 * 5.
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Unit vector in the same direction; zero when the length is below 1e-5.
    Vector2 normalized() const {
        const float length = magnitude();
        return length > 0.00001f ? *this / length : zero();
    }
    void Normalize() { *this = normalized(); }

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    static constexpr Vector2 up() { return {0, 1}; }
    static constexpr Vector2 down() { return {0, -1}; }
    static constexpr Vector2 left() { return {-1, 0}; }
    static constexpr Vector2 right() { return {1, 0}; }

    static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float Distance(const Vector2& a, const Vector2& b) { return (a - b).magnitude(); }
    static float Angle(const Vector2& from, const Vector2& to);
    // Counter-clockwise positive, in (-180, 180].
    static float SignedAngle(const Vector2& from, const Vector2& to);
    static Vector2 ClampMagnitude(const Vector2& v, float maxLength);
    // A t outside 0..1 extrapolates: from (0, 0) to (2, 4), t = 1.5 gives (3, 6).
    static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * t; }
    static constexpr Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
    // velocity is the caller's state: each call reads and updates it, so pass the same variable
    // every frame and start it at zero for a motion from rest.
    static Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& velocity, float smoothTime,
                              float maxSpeed, float deltaTime);
    static Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& velocity, float smoothTime,
                              float maxSpeed = Mathf::Infinity);
    static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    static Vector2 Project(const Vector2& v, const Vector2& onNormal);
    static Vector2 Reflect(const Vector2& direction, const Vector2& normal);
    // The vector turned 90 degrees counter-clockwise.
    static constexpr Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }
    // Works per component, so the result may equal neither input: (1, 5) and (3, 2) give (1, 2).
    static constexpr Vector2 Min(const Vector2& a, const Vector2& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vector2 Max(const Vector2& a, const Vector2& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }

private:
    // Self is deduced as Vector2 or const Vector2, so one body serves both index operators. The
    // double parentheses in decltype make the result a reference to the component; with single
    // ones it would be a plain float, which the writable operator could not return.
    template <class Self>
    static auto At(Self& self, int index) -> decltype((self.x)) {
        if (index == 0) return self.x;
        if (index == 1) return self.y;
        throw std::out_of_range("Vector2 index " + std::to_string(index) + " is not 0 or 1");
    }
};

constexpr Vector2 operator*(float s, const Vector2& v) { return v * s; }

std::ostream& operator<<(std::ostream& out, const Vector2& v);

}  // namespace engine
