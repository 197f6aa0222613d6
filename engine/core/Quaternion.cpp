/*
 * Builds, converts and blends rotations held as quaternions. The public functions take and return
 * degrees, while AboutUnitAxis works in radians. LookRotation builds an orthonormal basis for
 * FromBasis, but hands parallel directions to FromToRotation because they leave no right vector.
 * Slerp and Lerp clamp t and forward to their unclamped forms, and RotateTowards turns an angle
 * limit into such a t.
 */
#include "engine/core/Quaternion.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kShortVector = 0.00001f;

// The axis must already have length 1, as the result is not normalised. The angle is halved
// because rotating a vector applies the quaternion on both sides: 90 degrees about y gives y = w =
// 0.7071.
Quaternion AboutUnitAxis(float radians, const Vector3& unitAxis) {
    const float s = std::sin(radians * 0.5f);
    return {unitAxis.x * s, unitAxis.y * s, unitAxis.z * s, std::cos(radians * 0.5f)};
}

// The rotation whose matrix has the orthonormal columns right, up, forward.
Quaternion FromBasis(const Vector3& right, const Vector3& up, const Vector3& forward) {
    const float m00 = right.x, m10 = right.y, m20 = right.z;
    const float m01 = up.x, m11 = up.y, m21 = up.z;
    const float m02 = forward.x, m12 = forward.y, m22 = forward.z;
    // For a rotation matrix the trace is 4 * w * w - 1, so a positive one means w is large enough
    // to divide by. Identity has trace 3, giving s = 0.25 and w = 1.
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // Divide by the largest of the four candidates for precision.
    if (trace > 0.0f) {
        const float s = 0.5f / std::sqrt(trace + 1.0f);
        q = {(m21 - m12) * s, (m02 - m20) * s, (m10 - m01) * s, 0.25f / s};
    } else if (m00 > m11 && m00 > m22) {
        // Here s is 4 times x, the largest vector part. A half turn about x gives s = 4 and x = 1.
        const float s = 2.0f * std::sqrt(1.0f + m00 - m11 - m22);
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = 2.0f * std::sqrt(1.0f + m11 - m00 - m22);
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = 2.0f * std::sqrt(1.0f + m22 - m00 - m11);
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

// Wraps degrees into [0, 360); the float sum can land on exactly 360 for tiny negatives.
float WrapDegrees(float degrees) {
    const float wrapped = Mathf::Repeat(degrees, 360.0f);
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

}  // namespace

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
    const Quaternion pitch = AboutUnitAxis(xDegrees * Mathf::Deg2Rad, Vector3::right());
    const Quaternion yaw = AboutUnitAxis(yDegrees * Mathf::Deg2Rad, Vector3::up());
    const Quaternion roll = AboutUnitAxis(zDegrees * Mathf::Deg2Rad, Vector3::forward());
    return yaw * pitch * roll;
}

Vector3 Quaternion::eulerAngles() const {
    const Quaternion q = normalized();
    // Entries of the rotation matrix Ry * Rx * Rz that the angles are read from.
    const float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    // Rounding can push the value just past 1, where asin would return NaN.
    const float sinPitch = Mathf::Clamp(-m12, -1.0f, 1.0f);
    float pitch = 0.0f, yaw = 0.0f, roll = 0.0f;
    // Near vertical, both arguments of each atan2 shrink towards 0 and their ratio turns to noise.
    // The limit lies about 0.26 degrees from straight up or down.
    if (std::fabs(sinPitch) < 0.99999f) {
        pitch = std::asin(sinPitch);
        yaw = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
        roll = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
    } else {
        // Looking straight up or down: yaw and roll turn about the same axis, so roll is 0.
        pitch = Mathf::Sign(sinPitch) * Mathf::PI * 0.5f;
        // With roll 0 the first matrix column is (cos yaw, 0, -sin yaw), so yaw takes up the whole
        // combined turn.
        yaw = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
    }
    return {WrapDegrees(pitch * Mathf::Rad2Deg), WrapDegrees(yaw * Mathf::Rad2Deg), WrapDegrees(roll * Mathf::Rad2Deg)};
}

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
    const float length = axis.magnitude();
    if (length <= kShortVector) return identity();
    return AboutUnitAxis(degrees * Mathf::Deg2Rad, axis / length);
}

void Quaternion::ToAngleAxis(float& degrees, Vector3& axis) const {
    const Quaternion q = normalized();
    const float cosHalf = Mathf::Clamp(q.w, -1.0f, 1.0f);
    // The sign of w is kept: 0.5 gives 120 degrees, while -0.5 gives 240 about the opposite axis.
    degrees = 2.0f * std::acos(cosHalf) * Mathf::Rad2Deg;
    const float sinHalf = std::sqrt(1.0f - cosHalf * cosHalf);
    axis = sinHalf < 1e-6f ? Vector3::right() : Vector3(q.x, q.y, q.z) / sinHalf;
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    const float forwardLength = forward.magnitude();
    if (forwardLength <= kShortVector) return identity();
    const Vector3 f = forward / forwardLength;
    // The operand order matters: y cross z is +x. The result vanishes when up is parallel to f or
    // is itself near zero.
    const Vector3 right = Vector3::Cross(up, f);
    const float rightLength = right.magnitude();
    if (rightLength <= kShortVector) return FromToRotation(Vector3::forward(), f);
    const Vector3 r = right / rightLength;
    // The given up may lean towards f, so it is recomputed at right angles to both, as FromBasis
    // needs.
    return FromBasis(r, Vector3::Cross(f, r), f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = from.normalized();
    const Vector3 b = to.normalized();
    if (a == Vector3::zero() || b == Vector3::zero()) return identity();
    const float cosine = Vector3::Dot(a, b);
    if (cosine < -1.0f + 1e-6f) {
        // Half a turn about any axis perpendicular to from.
        const Vector3 helper = std::fabs(a.x) < 0.9f ? Vector3::right() : Vector3::up();
        // The helper changes when a lies close to x, so this cross product cannot vanish.
        return AboutUnitAxis(Mathf::PI, Vector3::Cross(a, helper).normalized());
    }
    const Vector3 axis = Vector3::Cross(a, b);
    // This is the wanted quaternion times twice the cosine of the half angle, so normalising
    // finishes it without trigonometry. Perpendicular inputs give w = 1 and an axis of length 1,
    // hence 90 degrees.
    return Quaternion(axis.x, axis.y, axis.z, 1.0f + cosine).normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    float cosine = Dot(a, b);
    // q and -q are the same rotation, so a negative dot means the shorter arc leads to -b; the
    // sign goes into b's weight.
    const float side = cosine < 0.0f ? -1.0f : 1.0f;
    cosine *= side;
    // Nearly the same rotation: the sine ratio loses precision; a blend is as good.
    if (cosine > 0.9995f) return LerpUnclamped(a, b, t);
    const float theta = std::acos(cosine);
    const float sinTheta = std::sin(theta);
    // At theta 60 degrees and t = 0.5, both weights are 0.5 / 0.866 = 0.577.
    const float wa = std::sin((1.0f - t) * theta) / sinTheta;
    const float wb = side * std::sin(t * theta) / sinTheta;
    return Quaternion(a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb).normalized();
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    const float wb = Dot(a, b) < 0.0f ? -t : t;
    const float wa = 1.0f - t;
    return Quaternion(a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb).normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    // The zero test also keeps a negative limit from dividing by a zero angle. For an angle of 90
    // and a limit of 30, t is 1/3.
    if (angle == 0.0f || angle <= maxDegreesDelta) return to;
    return SlerpUnclamped(from, to, maxDegreesDelta / angle);
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // The angle of the rotation between them; atan2 stays precise for small angles, where
    // acos of the dot product does not.
    const Quaternion d = Inverse(a) * b;
    const float sinHalf = Vector3(d.x, d.y, d.z).magnitude();
    // Dropping the sign of w treats q and -q alike and keeps the result within 0 to 180.
    return 2.0f * std::atan2(sinHalf, std::fabs(d.w)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::normalized() const {
    const float length = std::sqrt(Dot(*this, *this));
    if (length < 1e-10f) return identity();
    return {x / length, y / length, z / length, w / length};
}

}  // namespace engine
