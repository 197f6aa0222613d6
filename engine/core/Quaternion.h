#pragma once

#include <iosfwd>

#include "engine/core/Vector3.h"

namespace engine {

// Rotation as a unit quaternion. A positive angle about an axis turns the next axis round
// (about y: +z towards +x). Euler angles are degrees, applied z, then x, then y.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

    // Rotation by degrees about z, then x, then y: Euler(x, y, z) == yaw * pitch * roll.
    static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
    static Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // Euler angles of this rotation, each in [0, 360); Euler(q.eulerAngles()) gives q back.
    Vector3 eulerAngles() const;

    // Identity when the axis is too short to have a direction.
    static Quaternion AngleAxis(float degrees, const Vector3& axis);
    // Angle in [0, 360] degrees; the axis is +x when the rotation is (near) identity.
    void ToAngleAxis(float& degrees, Vector3& axis) const;

    // Rotation whose forward (+z) is along forward and whose up is as close to up as possible.
    // Identity when forward is too short; when forward and up are parallel, the shortest turn of
    // +z onto forward.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
    // Shortest rotation taking from's direction to to's. Identity when either is too short.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);

    // Spherical interpolation along the shorter arc; t clamped to [0, 1].
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Normalised linear blend along the shorter arc; t clamped to [0, 1].
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Steps from towards to by at most maxDegreesDelta.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);

    static constexpr Quaternion Inverse(const Quaternion& q) {
        const float sqrNorm = Dot(q, q);
        if (sqrNorm == 0.0f) return q;
        return {-q.x / sqrNorm, -q.y / sqrNorm, -q.z / sqrNorm, q.w / sqrNorm};
    }
    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle in degrees between two rotations (q and -q count as the same rotation).
    static float Angle(const Quaternion& a, const Quaternion& b);

    // Unit length; a quaternion too short to normalise becomes identity.
    Quaternion normalized() const;
    void Normalize() { *this = normalized(); }
    static Quaternion Normalize(const Quaternion& q) { return q.normalized(); }

    // a * b rotates by b first, then by a.
    constexpr Quaternion operator*(const Quaternion& b) const {
        return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y - x * b.z + y * b.w + z * b.x,
                w * b.z + x * b.y - y * b.x + z * b.w, w * b.w - x * b.x - y * b.y - z * b.z};
    }
    // Rotates the vector.
    constexpr Vector3 operator*(const Vector3& v) const {
        const Vector3 u{x, y, z};
        const Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }
    Quaternion& operator*=(const Quaternion& b) { return *this = *this * b; }

    // Exact component compare: q and -q, the same rotation, are not equal here; use Angle for that.
    constexpr bool operator==(const Quaternion& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    constexpr bool operator!=(const Quaternion& o) const { return !(*this == o); }
};

std::ostream& operator<<(std::ostream& out, const Quaternion& q);

}  // namespace engine
