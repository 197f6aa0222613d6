/*
 * Extends the component arithmetic of Vector2 to three axes and adds what needs a third one: the
 * cross product, rotation about an axis and projection on a plane. Results come back by value,
 * apart from the compound assignments and Normalize, which work in place. Conversions to and from
 * Vector2 are completed here, since this header includes the other. Angles are returned in
 * degrees, but RotateTowards takes radians.
 */
#pragma once

#include <cmath>
#include <iosfwd>
#include <stdexcept>
#include <string>

#include "engine/core/Mathf.h"
#include "engine/core/Vector2.h"

namespace engine {

// 3D vector in world units; y up, x right, z forward.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    // z may be left out, so {x, y} makes a point on the z = 0 plane.
    constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // z becomes 0.
    explicit constexpr Vector3(const Vector2& v) : x(v.x), y(v.y), z(0.0f) {}

    float& operator[](int index) { return At(*this, index); }
    float operator[](int index) const { return At(*this, index); }

    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(const Vector3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(const Vector3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr Vector3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    // Exact per component, with no tolerance; -0 equals 0 and NaN equals nothing.
    constexpr bool operator==(const Vector3& o) const { return x == o.x && y == o.y && z == o.z; }
    constexpr bool operator!=(const Vector3& o) const { return !(*this == o); }

    // Cheaper than magnitude() for comparing lengths: (2, 3, 6) gives 49, the square of 7.
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Unit vector in the same direction; zero when the length is below 1e-5.
    Vector3 normalized() const {
        const float length = magnitude();
        // Dividing by a tiny length would magnify rounding errors, and a zero vector would give
        // NaN.
        return length > 0.00001f ? *this / length : zero();
    }
    void Normalize() { *this = normalized(); }

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }

    // Zero for perpendicular vectors; for unit vectors it is the cosine of the angle between them.
    static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Component formula; with this axis layout Cross(forward, right) == up.
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
    static float Angle(const Vector3& from, const Vector3& to);
    // Positive when turning from `from` to `to` is a positive rotation about axis.
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
    // Longer vectors are cut to maxLength and keep their direction: (0, 6, 8) with 5 becomes (0,
    // 3, 4).
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
    static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
    static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // Lands exactly on target once it is within reach, so repeated calls settle there instead of
    // stepping past it.
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
    // Turns current's direction towards target's by at most maxRadiansDelta and moves its length
    // towards target's by at most maxMagnitudeDelta.
    static Vector3 RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                                 float maxMagnitudeDelta);
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                              float maxSpeed, float deltaTime);
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                              float maxSpeed = Mathf::Infinity);
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Project(const Vector3& v, const Vector3& onNormal);
    // planeNormal need not be unit length, since Project divides by its squared length. (1, 2, 3)
    // with normal (0, 2, 0) gives (1, 0, 3).
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) { return v - Project(v, planeNormal); }
    // normal must be unit length, as nothing divides by it: (1, -1, 0) off (0, 1, 0) gives (1, 1,
    // 0).
    static Vector3 Reflect(const Vector3& direction, const Vector3& normal);
    static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }

private:
    // Shared by both index operators: a const Self yields a const reference, otherwise a writable
    // one. Each component is picked by name, so a bad index reaches the throw without reading
    // memory.
    template <class Self>
    static auto At(Self& self, int index) -> decltype((self.x)) {
        if (index == 0) return self.x;
        if (index == 1) return self.y;
        if (index == 2) return self.z;
        throw std::out_of_range("Vector3 index " + std::to_string(index) + " is not 0, 1 or 2");
    }
};

constexpr Vector3 operator*(float s, const Vector3& v) { return v * s; }

// constexpr makes this implicitly inline, so including the header in many source files causes no
// duplicate definition. Code that converts a Vector3 to a Vector2 must include this header.
constexpr Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}

std::ostream& operator<<(std::ostream& out, const Vector3& v);

}  // namespace engine
