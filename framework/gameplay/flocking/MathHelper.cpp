/*
 * Caps a vector's length and maps a key linearly from one range to another.
 */
#include "framework/gameplay/flocking/MathHelper.h"

#include "engine/core/Mathf.h"

engine::Vector3 MathHelper::LimitMagnitude(const engine::Vector3& v, float maxMagnitude) {
    if (v.sqrMagnitude() > maxMagnitude * maxMagnitude) return v.normalized() * maxMagnitude;
    return v;
}

float MathHelper::KeyInterpolate(float key, float minKey, float maxKey, float minValue, float maxValue) {
    // Key 3 on [2, 6] gives t = 0.25, so values 10 to 20 yield 12.5.
    const float t =
        maxKey == minKey ? (key < minKey ? 0.0f : 1.0f) : engine::Mathf::Clamp01((key - minKey) / (maxKey - minKey));
    return minValue + (maxValue - minValue) * t;
}
