/*
 * Carries out Vector2's longer operations by handing them to the templates Vector3 uses too, so
 * both types share the same limits and edge cases. Only the sign of an angle and the default time
 * step are worked out here.
 */
#include "engine/core/Vector2.h"

#include "engine/core/Time.h"
#include "engine/core/VectorAlgorithms.h"

namespace engine {

float Vector2::Angle(const Vector2& from, const Vector2& to) { return vector_algorithms::Angle(from, to); }

float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
    // The z of the 3D cross product, positive when to lies counter-clockwise of from: (1, 0) to
    // (0, 1) gives 1, so the angle is +90.
    const float cross = from.x * to.y - from.y * to.x;
    return Angle(from, to) * Mathf::Sign(cross);
}

Vector2 Vector2::ClampMagnitude(const Vector2& v, float maxLength) {
    return vector_algorithms::ClampMagnitude(v, maxLength);
}

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
    return vector_algorithms::MoveTowards(current, target, maxDistanceDelta);
}

Vector2 Vector2::SmoothDamp(const Vector2& current, const Vector2& target, Vector2& velocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    return vector_algorithms::SmoothDamp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

Vector2 Vector2::SmoothDamp(const Vector2& current, const Vector2& target, Vector2& velocity, float smoothTime,
                            float maxSpeed) {
    // Inside a fixed step this reads the fixed step, elsewhere the scaled frame step.
    return SmoothDamp(current, target, velocity, smoothTime, maxSpeed, Time::deltaTime());
}

Vector2 Vector2::Project(const Vector2& v, const Vector2& onNormal) { return vector_algorithms::Project(v, onNormal); }

Vector2 Vector2::Reflect(const Vector2& direction, const Vector2& normal) {
    return vector_algorithms::Reflect(direction, normal);
}

}  // namespace engine
