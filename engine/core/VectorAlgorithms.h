#pragma once

#include <cmath>

#include "engine/core/Mathf.h"

// Algorithms shared by Vector2 and Vector3. V needs + - * /, sqrMagnitude(), normalized(),
// V::Dot and V::zero.
namespace engine::vector_algorithms {

// Below this length a vector has no usable direction.
inline constexpr float kShortVector = 0.00001f;

template <class V>
V MoveTowards(const V& current, const V& target, float maxDistanceDelta) {
    const V toTarget = target - current;
    const float sqrDistance = toTarget.sqrMagnitude();
    if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
}

template <class V>
V ClampMagnitude(const V& vector, float maxLength) {
    if (vector.sqrMagnitude() > maxLength * maxLength) return vector.normalized() * maxLength;
    return vector;
}

// Unsigned angle in degrees, 0 when either vector is shorter than kShortVector.
template <class V>
float Angle(const V& from, const V& to) {
    const float shortest = kShortVector * kShortVector;
    const float fromSqr = from.sqrMagnitude();
    const float toSqr = to.sqrMagnitude();
    if (fromSqr < shortest || toSqr < shortest) return 0.0f;
    const float denominator = std::sqrt(fromSqr * toSqr);
    const float cosine = Mathf::Clamp(V::Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

template <class V>
V Project(const V& vector, const V& onNormal) {
    const float sqrLength = onNormal.sqrMagnitude();
    if (sqrLength < 1e-15f) return V::zero();
    return onNormal * (V::Dot(vector, onNormal) / sqrLength);
}

template <class V>
V Reflect(const V& direction, const V& normal) {
    return direction - normal * (2.0f * V::Dot(normal, direction));
}

// Critically damped spring; the vector form of Mathf::SmoothDamp. Never passes the target.
template <class V>
V SmoothDamp(const V& current, V target, V& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    const V originalTarget = target;
    const V change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    target = current - change;

    const V temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * decay;
    V output = target + (change + temp) * decay;

    // Past the target along the approach direction (or already on it): stop there.
    if (V::Dot(originalTarget - current, output - originalTarget) > 0.0f || current == originalTarget) {
        output = originalTarget;
        velocity = V::zero();
    }
    return output;
}

}  // namespace engine::vector_algorithms
