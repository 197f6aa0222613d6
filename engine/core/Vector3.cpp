/*
 * Turns, damps and measures 3D vectors, largely through the templates shared with Vector2.
 * RotateTowards is worked out here: it splits each vector into a length and a unit direction,
 * turns the direction about an axis by a limited angle, moves the length separately and multiplies
 * the two together again. The local helpers expect unit vectors and do not normalise their inputs.
 */
#include "engine/core/Vector3.h"

#include "engine/core/Time.h"
#include "engine/core/VectorAlgorithms.h"

namespace engine {

namespace {

// Rodrigues' rotation of v about the unit axis by radians (positive turns v towards axis × v).
Vector3 RotateAboutAxis(const Vector3& v, const Vector3& axis, float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    // The last term puts back the part of v along the axis, which v * c has shrunk. A quarter turn
    // of right about up gives Cross(up, right) = (0, 0, -1).
    return v * c + Vector3::Cross(axis, v) * s + axis * (Vector3::Dot(axis, v) * (1.0f - c));
}

// Any unit vector perpendicular to the unit vector n.
Vector3 AnyPerpendicular(const Vector3& n) {
    // The helper must not be near parallel to n, or the cross product shrinks towards zero. For n
    // = (1, 0, 0) up is taken, giving (0, 0, 1).
    const Vector3 helper = std::fabs(n.x) < 0.9f ? Vector3::right() : Vector3::up();
    return Vector3::Cross(n, helper).normalized();
}

}  // namespace

float Vector3::Angle(const Vector3& from, const Vector3& to) { return vector_algorithms::Angle(from, to); }

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    // Only the side axis points to decides the sign, not its length.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    return vector_algorithms::ClampMagnitude(v, maxLength);
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    return vector_algorithms::MoveTowards(current, target, maxDistanceDelta);
}

Vector3 Vector3::RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
    const float currentLength = current.magnitude();
    const float targetLength = target.magnitude();
    // Without two directions there is nothing to turn; only the length can move.
    if (currentLength <= vector_algorithms::kShortVector || targetLength <= vector_algorithms::kShortVector) {
        return MoveTowards(current, target, maxMagnitudeDelta);
    }
    const Vector3 from = current / currentLength;
    const Vector3 to = target / targetLength;
    const float cosine = Dot(from, to);
    // Within about 0.0045 radians the directions count as equal; exactly parallel ones have a zero
    // cross product and so no axis.
    if (cosine > 1.0f - vector_algorithms::kShortVector) {
        return MoveTowards(current, target, maxMagnitudeDelta);
    }

    // Opposite directions: every plane through both works; pick one.
    const bool opposite = cosine < -1.0f + vector_algorithms::kShortVector;
    const Vector3 axis = opposite ? AnyPerpendicular(from) : Cross(from, to).normalized();
    const float angleBetween = opposite ? Mathf::PI : std::acos(cosine);
    // Stops at the target's direction: with 0.5 allowed and 0.2 left, it turns 0.2.
    const float turn = Mathf::Min(maxRadiansDelta, angleBetween);
    const float length = Mathf::MoveTowards(currentLength, targetLength, maxMagnitudeDelta);
    return RotateAboutAxis(from, axis, turn) * length;
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    return vector_algorithms::SmoothDamp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                            float maxSpeed) {
    return SmoothDamp(current, target, velocity, smoothTime, maxSpeed, Time::deltaTime());
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) { return vector_algorithms::Project(v, onNormal); }

Vector3 Vector3::Reflect(const Vector3& direction, const Vector3& normal) {
    return vector_algorithms::Reflect(direction, normal);
}

}  // namespace engine
